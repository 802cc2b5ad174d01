// SPDX-License-Identifier: Apache-2.0
// Anchor so the resource library always has one object file.
