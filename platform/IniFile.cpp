// SPDX-License-Identifier: Apache-2.0
#include "platform/IniFile.h"

#include "platform/Codepage.h"
#include "platform/DateTimeValue.h"
#include "platform/IniText.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

namespace {

// A stretch of the file's text: names and values are kept as positions in
// the one decoded text, not as strings of their own, so that loading a
// large scheme costs one allocation for the text and a few for the index.
struct TSpan
{
    qsizetype Start = 0;
    qsizetype Length = 0;
};

struct TIniEntry
{
    TSpan Key;
    TSpan Value;
    qsizetype NextSameHash = -1;   // next key of the section with the same hash
};

struct TIniSection
{
    TSpan Name;
    qsizetype FirstEntry = 0;      // entries of a section are contiguous
    qsizetype EntryCount = 0;
    qsizetype NextSameHash = -1;   // next section with the same hash
};

// Hash of the case-folded name, computed without building the folded
// string. Names equal under a case-insensitive comparison hash equally.
size_t FoldedHash(QStringView name, size_t seed)
{
    size_t hash = seed ^ 0xcbf29ce484222325ull;
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = name[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < size && name[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    return hash;
}

// Case-insensitive equality; plain ASCII names, nearly all of them, are
// compared here, anything else by Qt's comparison.
bool SameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// Reads a regular file whole; false when it is missing or unreadable.
bool ReadWholeFile(const QString &fileName, QByteArray &bytes)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

struct TIniFile::Impl
{
    QString FileName;
    bool Existed = false;
    QString Text;                       // the decoded file; spans point into it
    QList<TIniSection> Sections;        // first occurrence of each section
    QList<TIniEntry> Entries;           // first occurrence of each key, file order
    // Chains of names by the hash of their folded form, each head stored as
    // index + 1: folded-name hash -> section, (section, folded key) -> entry.
    QHash<size_t, qsizetype> SectionHeads;
    QHash<size_t, qsizetype> EntryHeads;

    void Load(const QByteArray &bytes);
    void Index(QString text);
    QStringView View(TSpan span) const { return QStringView(Text).mid(span.Start, span.Length); }
    TSpan SpanOf(QStringView part) const { return {qsizetype(part.data() - Text.constData()), part.size()}; }
    qsizetype FindSectionIndex(QStringView name, size_t hash) const;
    qsizetype FindEntryIndex(qsizetype section, QStringView key, size_t hash) const;
    const TIniEntry *Find(const QString &section, const QString &key) const;
    const TIniSection *FindSection(const QString &section) const;
    QString ValueOf(const TIniEntry &entry) const { return View(entry.Value).toString(); }
};

void TIniFile::Impl::Load(const QByteArray &bytes) { Index(Codepage::DecodeText(bytes)); }

qsizetype TIniFile::Impl::FindSectionIndex(QStringView name, size_t hash) const
{
    const auto head = SectionHeads.constFind(hash);
    for (qsizetype i = head == SectionHeads.constEnd() ? -1 : head.value() - 1; i >= 0;
         i = Sections.at(i).NextSameHash) {
        if (SameName(View(Sections.at(i).Name), name))
            return i;
    }
    return -1;
}

qsizetype TIniFile::Impl::FindEntryIndex(qsizetype section, QStringView key, size_t hash) const
{
    const auto head = EntryHeads.constFind(hash);
    for (qsizetype i = head == EntryHeads.constEnd() ? -1 : head.value() - 1; i >= 0;
         i = Entries.at(i).NextSameHash) {
        const TIniSection &owner = Sections.at(section);
        const bool inSection = i >= owner.FirstEntry && i < owner.FirstEntry + owner.EntryCount;
        if (inSection && SameName(View(Entries.at(i).Key), key))
            return i;
    }
    return -1;
}

// One pass over the text: sections and keys are indexed under the hash of
// their case-folded names. Of two equal sections or keys the first counts,
// so later ones are skipped.
void TIniFile::Impl::Index(QString text)
{
    Text = std::move(text);
    Sections.clear();
    Entries.clear();
    SectionHeads.clear();
    EntryHeads.clear();
    // Equal names are never indexed twice, so a chain only links different
    // names of equal hash and its order does not matter.
    auto link = [](QHash<size_t, qsizetype> &heads, size_t hash, qsizetype index) {
        qsizetype &head = heads[hash];   // index + 1; 0 for a new chain
        const qsizetype next = head - 1;
        head = index + 1;
        return next;
    };
    qsizetype current = -1;
    size_t currentHash = 0;
    IniText::ForEachLine(Text, [&](QStringView line) {
        const IniText::TLine parsed = IniText::ParseLine(line);
        if (parsed.Kind == IniText::TLineKind::Section) {
            const size_t hash = FoldedHash(parsed.Name, 0);
            if (FindSectionIndex(parsed.Name, hash) >= 0) {
                current = -1;
                return;
            }
            current = Sections.size();
            currentHash = hash;
            Sections.append(TIniSection{SpanOf(parsed.Name), Entries.size(), 0,
                                        link(SectionHeads, hash, current)});
        } else if (parsed.Kind == IniText::TLineKind::Entry && current >= 0) {
            const size_t hash = FoldedHash(parsed.Name, currentHash);
            if (FindEntryIndex(current, parsed.Name, hash) >= 0)
                return;
            Entries.append(TIniEntry{SpanOf(parsed.Name), SpanOf(parsed.Value),
                                     link(EntryHeads, hash, Entries.size())});
            ++Sections[current].EntryCount;
        }
    });
}

const TIniSection *TIniFile::Impl::FindSection(const QString &section) const
{
    const QStringView name = IniText::TrimBlanks(section);
    const qsizetype index = FindSectionIndex(name, FoldedHash(name, 0));
    return index < 0 ? nullptr : &Sections.at(index);
}

const TIniEntry *TIniFile::Impl::Find(const QString &section, const QString &key) const
{
    const QStringView sectionName = IniText::TrimBlanks(section);
    const size_t sectionHash = FoldedHash(sectionName, 0);
    const qsizetype owner = FindSectionIndex(sectionName, sectionHash);
    if (owner < 0)
        return nullptr;
    const QStringView keyName = IniText::TrimBlanks(key);
    const qsizetype index = FindEntryIndex(owner, keyName, FoldedHash(keyName, sectionHash));
    return index < 0 ? nullptr : &Entries.at(index);
}

TIniFile::TIniFile() : d(std::make_unique<Impl>()) {}

TIniFile::TIniFile(const QString &fileName) : d(std::make_unique<Impl>())
{
    d->FileName = fileName;
    d->Existed = QFileInfo::exists(fileName);
    QByteArray bytes;
    if (ReadWholeFile(fileName, bytes))
        d->Load(bytes);
}

TIniFile::~TIniFile() = default;
TIniFile::TIniFile(TIniFile &&) noexcept = default;
TIniFile &TIniFile::operator=(TIniFile &&) noexcept = default;

TIniFile TIniFile::FromBytes(const QByteArray &data)
{
    TIniFile ini;
    ini.d->Load(data);
    return ini;
}

QString TIniFile::FileName() const { return d->FileName; }

bool TIniFile::FileExisted() const { return d->Existed; }

bool TIniFile::SectionExists(const QString &section) const
{
    return d->FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return d->Find(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    names.reserve(d->Sections.size());
    for (const TIniSection &section : d->Sections)
        names.append(d->View(section.Name).toString());
    return names;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const TIniSection *found = d->FindSection(section)) {
        keys.reserve(found->EntryCount);
        for (qsizetype i = 0; i < found->EntryCount; ++i)
            keys.append(d->View(d->Entries.at(found->FirstEntry + i).Key).toString());
    }
    return keys;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const TIniEntry *entry = d->Find(section, key);
    return entry ? d->ValueOf(*entry) : def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const TIniEntry *entry = d->Find(section, key);
    int value = 0;
    return entry && IniText::ParseInteger(d->View(entry->Value), value) ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadDateTime(const QString &section, const QString &key, double def) const
{
    const TIniEntry *entry = d->Find(section, key);
    double value = 0;
    return entry && DateTimeValue::ParseLocaleText(d->ValueOf(*entry), value) ? value : def;
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

// Works on the file as it is on disk now, so that changes made meanwhile by
// another process are kept; the whole file is written to a temporary file
// and renamed over the old one.
bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    return WriteValues(section, {{key, value}});
}

bool TIniFile::WriteValues(const QString &section, const QList<QPair<QString, QString>> &values)
{
    if (d->FileName.isEmpty() || !IniText::IsWritableName(section, false))
        return false;
    for (const auto &value : values) {
        if (!IniText::IsWritableName(value.first, true))
            return false;
    }

    QByteArray bytes;
    const bool exists = QFileInfo::exists(d->FileName);
    if (exists && !ReadWholeFile(d->FileName, bytes))
        return false;   // never replace a file we could not read
    IniText::TEncoding encoding =
        exists ? IniText::DetectEncoding(bytes) : IniText::TEncoding::Ansi;
    QString newText = Codepage::DecodeText(bytes);
    const QString sectionName = IniText::TrimBlanks(section).toString();
    for (const auto &value : values) {
        newText = IniText::WithValue(newText, sectionName, IniText::TrimBlanks(value.first).toString(),
                                     IniText::OneLine(value.second));
    }

    QByteArray output;
    if (!IniText::Encode(newText, encoding, output))
        return false;
    if (!WholeFile::Write(d->FileName, output))
        return false;

    d->Existed = true;
    d->Index(std::move(newText));
    return true;
}
