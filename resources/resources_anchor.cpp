// Anchor so the resource library always has one object file.
