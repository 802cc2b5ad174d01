// SPDX-License-Identifier: Apache-2.0
#include "platform/Codepage.h"


#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace Codepage {

namespace {

const int kLanguageUnset = -1;
std::atomic<int> g_codepageLanguage{kLanguageUnset};

const char16_t kReplacement = 0xFFFD;

TProgramLanguage CurrentLanguage()
{
    const int language = g_codepageLanguage.load();
    if (language != kLanguageUnset)
        return static_cast<TProgramLanguage>(language);
    return Locale::LanguageFromId(Locale::SystemLanguageId());
}

QByteArray DefaultCodepage(TProgramLanguage language)
{
    switch (language) {
    case plCN:
        return "GBK";
    case plCHT:
        return "BIG5";
    case plJP:
        return "CP932";
    case plEN:
    default:
        return "CP1252";
    }
}

// A charset name as iconv knows them: letters, digits and a few marks. The
// override comes from the environment, so anything else is ignored.
bool IsPlainCharsetName(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                        || c == '-' || c == '_' || c == '.' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

bool IconvKnows(const QByteArray &name)
{
    iconv_t probe = iconv_open("UTF-16LE", name.constData());
    if (probe == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(probe);
    return true;
}

// Code pages whose bytes below 0x80 are plain ASCII, so pure-ASCII text
// needs no conversion.
bool IsAsciiCompatible(const QByteArray &name)
{
    const QByteArray upper = name.toUpper();
    return upper == "GBK" || upper == "BIG5" || upper == "CP932" || upper == "CP1252"
           || upper == "UTF-8" || upper == "CP936" || upper == "GB18030"
           || upper.startsWith("ISO-8859-") || upper.startsWith("CP125");
}

bool IsAscii(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    }
    return true;
}

// RAII holder of one iconv conversion.
class TIconv
{
public:
    TIconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~TIconv()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }
    TIconv(const TIconv &) = delete;
    TIconv &operator=(const TIconv &) = delete;
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return m_cd; }

private:
    iconv_t m_cd;
};

QString Utf16LeToString(const QByteArray &bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const uchar *src = reinterpret_cast<const uchar *>(bytes.constData());
    char16_t *dst = reinterpret_cast<char16_t *>(text.data());
    qFromLittleEndian<quint16>(src, units, dst);   // a plain copy on little-endian machines
    return text;
}

QByteArray StringToUtf16Le(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    uchar *dst = reinterpret_cast<uchar *>(bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), dst + 2 * i);
    return bytes;
}

// Bytes to skip over an input sequence iconv could not take.
using TSkip = size_t (*)(const char *in, size_t left);

size_t SkipByte(const char *, size_t) { return 1; }

// One UTF-16LE unit, or both units of a surrogate pair.
size_t SkipUtf16Char(const char *in, size_t left)
{
    if (left >= 4) {
        const quint16 unit = qFromLittleEndian<quint16>(in);
        const quint16 next = qFromLittleEndian<quint16>(in + 2);
        if (QChar::isHighSurrogate(unit) && QChar::isLowSurrogate(next))
            return 4;
    }
    return 2;
}

// Runs the whole input through iconv. A sequence it cannot take is replaced
// by `replacement` (already in the target encoding) and skipped; conversion
// always ends. Returns false when something had to be replaced.
bool Convert(iconv_t cd, const QByteArray &input, const QByteArray &replacement, TSkip skip,
             QByteArray &output)
{
    bool lossless = true;
    output.clear();
    output.reserve(input.size() * 2 + 16);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<qsizetype>(out - buffer));
        if (result != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ (not convertible) or EINVAL (cut short at the end).
        lossless = false;
        output.append(replacement);
        const size_t step = qMax<size_t>(1, qMin(skip(in, inLeft), inLeft));
        in += step;
        inLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char *out = buffer;
    size_t outLeft = sizeof(buffer);
    iconv(cd, nullptr, nullptr, &out, &outLeft);   // flush any shift state
    output.append(buffer, static_cast<qsizetype>(out - buffer));
    return lossless;
}

} // namespace

void SetLanguage(TProgramLanguage language) { g_codepageLanguage.store(language); }

QByteArray AnsiCodepageName()
{
    const QByteArray override = qgetenv("PRINTER_SETTINGS_CODEPAGE").trimmed();
    if (IsPlainCharsetName(override) && IconvKnows(override))
        return override;
    return DefaultCodepage(CurrentLanguage());
}

QString DecodeAnsi(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    const QByteArray codepage = AnsiCodepageName();
    // Pointer and size, not the QByteArray overload: Qt 5's stops at a NUL.
    if (IsAsciiCompatible(codepage) && IsAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes.constData(), int(bytes.size()));
    TIconv cd("UTF-16LE", codepage.constData());
    if (!cd.IsOpen())
        return QString::fromLatin1(bytes.constData(), int(bytes.size()));
    QByteArray utf16;
    const char replacement[2] = {static_cast<char>(kReplacement & 0xFF),
                                 static_cast<char>(kReplacement >> 8)};
    Convert(cd.Handle(), bytes, QByteArray(replacement, 2), SkipByte, utf16);
    return Utf16LeToString(utf16);
}

bool TryEncodeAnsi(const QString &text, QByteArray &bytes)
{
    bytes.clear();
    if (text.isEmpty())
        return true;
    const QByteArray codepage = AnsiCodepageName();
    TIconv cd(codepage.constData(), "UTF-16LE");
    if (!cd.IsOpen()) {
        bytes = text.toLatin1();
        return false;
    }
    // Characters the code page lacks become '?', as the system does.
    return Convert(cd.Handle(), StringToUtf16Le(text), QByteArray("?"), SkipUtf16Char, bytes);
}

QByteArray EncodeAnsi(const QString &text)
{
    QByteArray bytes;
    TryEncodeAnsi(text, bytes);
    return bytes;
}

QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16LeToString(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Only the first mark is the byte-order mark; a second one is text
        // (QString::fromUtf8 would drop it too, so reading and rewriting
        // the file would not see the same text).
        const QByteArray body = bytes.mid(3);
        QString text = QString::fromUtf8(body.constData(), int(body.size()));
        if (body.startsWith("\xEF\xBB\xBF") && !text.startsWith(QChar(0xFEFF)))
            text.prepend(QChar(0xFEFF));
        return text;
    }
    return DecodeAnsi(bytes);
}

} // namespace Codepage
