#include "platform/IniFile.h"

#include "platform/Codepage.h"
#include "platform/DateTimeValue.h"
#include "platform/IniText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSaveFile>

namespace {

struct TIniEntry
{
    QString Key;
    QString Value;
};

struct TIniSection
{
    QString Name;
    QList<TIniEntry> Entries;            // first occurrence of each key, file order
    QHash<QString, qsizetype> KeyIndex;  // case-folded key -> entry
};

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
    QList<TIniSection> Sections;        // first occurrence of each section
    QHash<QString, qsizetype> SectionIndex;

    void Load(const QByteArray &bytes);
    void Index(QStringView text);
    const TIniEntry *Find(const QString &section, const QString &key) const;
    const TIniSection *FindSection(const QString &section) const;
};

void TIniFile::Impl::Load(const QByteArray &bytes) { Index(Codepage::DecodeText(bytes)); }

// One pass over the text: sections and keys go into hash indexes under
// their case-folded names. Of two equal sections or keys the first counts,
// so later ones are skipped.
void TIniFile::Impl::Index(QStringView text)
{
    Sections.clear();
    SectionIndex.clear();
    qsizetype current = -1;
    IniText::ForEachLine(text, [&](QStringView line) {
        const IniText::TLine parsed = IniText::ParseLine(line);
        if (parsed.Kind == IniText::TLineKind::Section) {
            const QString folded = IniText::FoldName(parsed.Name);
            if (SectionIndex.contains(folded)) {
                current = -1;
                return;
            }
            current = Sections.size();
            SectionIndex.insert(folded, current);
            Sections.append(TIniSection{parsed.Name.toString(), {}, {}});
        } else if (parsed.Kind == IniText::TLineKind::Entry && current >= 0) {
            TIniSection &section = Sections[current];
            const QString folded = IniText::FoldName(parsed.Name);
            if (section.KeyIndex.contains(folded))
                return;
            section.KeyIndex.insert(folded, section.Entries.size());
            section.Entries.append(TIniEntry{parsed.Name.toString(), parsed.Value.toString()});
        }
    });
}

const TIniSection *TIniFile::Impl::FindSection(const QString &section) const
{
    const auto it = SectionIndex.constFind(IniText::FoldName(section));
    return it == SectionIndex.constEnd() ? nullptr : &Sections.at(it.value());
}

const TIniEntry *TIniFile::Impl::Find(const QString &section, const QString &key) const
{
    const TIniSection *found = FindSection(section);
    if (!found)
        return nullptr;
    const auto it = found->KeyIndex.constFind(IniText::FoldName(key));
    return it == found->KeyIndex.constEnd() ? nullptr : &found->Entries.at(it.value());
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
        names.append(section.Name);
    return names;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const TIniSection *found = d->FindSection(section)) {
        keys.reserve(found->Entries.size());
        for (const TIniEntry &entry : found->Entries)
            keys.append(entry.Key);
    }
    return keys;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const TIniEntry *entry = d->Find(section, key);
    return entry ? entry->Value : def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const TIniEntry *entry = d->Find(section, key);
    int value = 0;
    return entry && IniText::ParseInteger(entry->Value, value) ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadDateTime(const QString &section, const QString &key, double def) const
{
    const TIniEntry *entry = d->Find(section, key);
    double value = 0;
    return entry && DateTimeValue::ParseLocaleText(entry->Value, value) ? value : def;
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
    QSaveFile file(d->FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(output) != output.size() || !file.commit())
        return false;

    d->Existed = true;
    d->Index(newText);
    return true;
}
