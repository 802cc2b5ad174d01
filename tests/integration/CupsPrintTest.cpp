// SPDX-License-Identifier: Apache-2.0
// Documents printed on emulated printers behind the private CUPS server,
// through the models' PPDs: CUPS's own filters turn them into raster, the
// raster filter into the printer's language, and the emulator prints them
// onto page images. Those pages are compared with pdftoppm's rendering of
// the same PDF: box edges within 1/60 inch, red only where the document is
// red (and never on a printer without red ink), the right number of pages.

#include "tests/integration/EmulatedQueue.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr double kDotsPerPoint = 180.0 / 72.0;
constexpr int kTolerance = 3;   // 1/60 inch at 180 dpi
// The paper of a test: A4, or continuous 9.5 x 11 in.
struct TSheet
{
    int Width, Height;   // points
};
constexpr TSheet kA4 = {595, 842};
constexpr TSheet kContinuous = {684, 792};

// A filled box of the test document, in PDF points (origin bottom left).
struct TBox
{
    double X, Y, Width, Height;
    bool Red;
    // The box on a 180 dpi page image (origin top left).
    QRect Dots(const TSheet &sheet = kA4) const
    {
        const int left = int(std::lround(X * kDotsPerPoint));
        const int top = int(std::lround((sheet.Height - Y - Height) * kDotsPerPoint));
        return QRect(QPoint(left, top), QPoint(int(std::lround((X + Width) * kDotsPerPoint)) - 1,
                                               int(std::lround((sheet.Height - Y) * kDotsPerPoint)) - 1));
    }
};

struct TTestPage
{
    const char *Text;
    std::vector<TBox> Boxes;
};

const std::vector<TTestPage> kDocument = {
    {"Invoice 0001", {{72, 500, 144, 72, false}, {300, 400, 108, 144, true}}},
    {"Page two", {{100, 100, 200, 50, true}, {400, 600, 100, 100, false}}},
};

// A small PDF of our own: a line of Helvetica and the boxes per page.
QByteArray MakePdf(const std::vector<TTestPage> &pages, const TSheet &sheet = kA4)
{
    const QByteArray mediaBox = "[0 0 " + QByteArray::number(sheet.Width) + ' ' + QByteArray::number(sheet.Height) + ']';
    QList<QByteArray> objects;
    QByteArray kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(4 + 2 * int(i)) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>"
            << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(int(pages.size())) + " >>"
            << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    for (size_t i = 0; i < pages.size(); ++i) {
        QByteArray content = "BT /F1 24 Tf 72 " + QByteArray::number(sheet.Height - 82) + " Td (" + QByteArray(pages[i].Text) + ") Tj ET\n";
        for (const TBox &box : pages[i].Boxes)
            content += QByteArray(box.Red ? "1 0 0 rg " : "0 0 0 rg ") + QByteArray::number(box.X) + ' '
                       + QByteArray::number(box.Y) + ' ' + QByteArray::number(box.Width) + ' '
                       + QByteArray::number(box.Height) + " re f\n";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " /Resources << /Font << /F1 3 0 R >> >> "
                   "/Contents "
                       + QByteArray::number(5 + 2 * int(i)) + " 0 R >>";
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << int(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(pdf.size());
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

enum class TInk { Paper, Black, Red };

// Thresholded: dark is black ink, strong red is red ink, the rest paper.
TInk InkAt(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    if (qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128)
        return TInk::Black;
    if (qRed(p) >= 128 && qGreen(p) < 128 && qBlue(p) < 128)
        return TInk::Red;
    return TInk::Paper;
}

// The bounding box of the pixels of that ink (Black: any ink when
// anyInk) within the area.
QRect InkBounds(const QImage &image, const QRect &area, TInk ink, bool anyInk = false)
{
    QRect bounds;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const TInk at = InkAt(image, x, y);
            if (at == ink || (anyInk && at != TInk::Paper))
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

int CountInk(const QImage &image, const QRect &area, TInk ink)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += InkAt(image, x, y) == ink;
    return count;
}

void ExpectEdgesNear(const QRect &printed, const QRect &reference, const char *what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(printed.isNull()) << "nothing printed";
    ASSERT_FALSE(reference.isNull()) << "nothing in the reference";
    EXPECT_NEAR(printed.left(), reference.left(), kTolerance);
    EXPECT_NEAR(printed.right(), reference.right(), kTolerance);
    EXPECT_NEAR(printed.top(), reference.top(), kTolerance);
    EXPECT_NEAR(printed.bottom(), reference.bottom(), kTolerance);
}

QString RunTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

class CupsPrint : public TEmulatedQueuesTest
{
protected:
    void SetUp() override
    {
        TEmulatedQueuesTest::SetUp();
        if (IsSkipped())
            return;
        UseServerPrinters();
        if (IsSkipped())
            return;
        for (const char *tool : {"pdftoppm", "ipptool"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps test)";
        ASSERT_TRUE(m_Dir.isValid());
        MakeDocument(kA4);
    }

    // The test document on that paper and pdftoppm's rendering of it.
    void MakeDocument(const TSheet &sheet)
    {
        m_Sheet = sheet;
        m_Pdf = m_Dir.filePath(QStringLiteral("invoice-%1.pdf").arg(sheet.Height));
        QFile pdf(m_Pdf);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly) && pdf.write(MakePdf(kDocument, sheet)) > 0);
        pdf.close();
        int status = -1;
        const QString prefix = m_Dir.filePath(QStringLiteral("reference-%1").arg(sheet.Height));
        const QString output = RunTool(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("180"), QStringLiteral("-png"), m_Pdf, prefix},
                                   &status);
        ASSERT_EQ(status, 0) << qPrintable(output);
        m_Reference.clear();
        for (size_t i = 1; i <= kDocument.size(); ++i) {
            QImage page(QStringLiteral("%1-%2.png").arg(prefix).arg(i));
            ASSERT_FALSE(page.isNull()) << "no reference page " << i;
            m_Reference.push_back(page.convertToFormat(QImage::Format_RGB32));
        }
    }

    // Submits a file; the job id, 0 when lp refused it.
    static int Submit(const QString &queue, const QString &file, const QStringList &options = {})
    {
        QStringList arguments = {QStringLiteral("-d"), queue};
        for (const QString &option : options)
            arguments << QStringLiteral("-o") << option;
        const QString output = RunTool(QStringLiteral("lp"), arguments << file);
        const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("-(\\d+) ")).match(output);
        return id.hasMatch() ? id.captured(1).toInt() : 0;
    }

    static QString JobState(int job)
    {
        const QString uri = QStringLiteral("ipp://%1/jobs/%2").arg(qEnvironmentVariable("CUPS_SERVER")).arg(job);
        const QString output = RunTool(QStringLiteral("ipptool"), {QStringLiteral("-tv"), uri,
                                                               QStringLiteral("get-job-attributes.test")});
        const QRegularExpressionMatch state =
            QRegularExpression(QStringLiteral("job-state \\([^)]*\\) = ([a-z-]+)")).match(output);
        return state.hasMatch() ? state.captured(1) : QString();
    }

    // The job's last state once it has ended, or as it is after 90 s.
    static QString Ended(int job)
    {
        QElapsedTimer timer;
        timer.start();
        QString state;
        do {
            state = JobState(job);
            if (state == QLatin1String("completed") || state == QLatin1String("aborted")
                || state == QLatin1String("canceled") || state == QLatin1String("processing-stopped"))
                break;
            QThread::msleep(200);
        } while (timer.elapsed() < 90000);
        return state;
    }

    QStringList PageFiles(const QString &queue) const
    {
        QDir pages(m_Queues.EmulatorFolder(queue) + QStringLiteral("/pages"));
        QStringList files;
        for (const QString &name : pages.entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
            files << pages.filePath(name);
        return files;
    }

    // The page files once the printer has taken everything: no new page
    // for a second and a half.
    QStringList SettledPageFiles(const QString &queue) const
    {
        QStringList pages = PageFiles(queue);
        QByteArray log = m_Queues.ReadEmulatorLog(queue);
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 1500) {
            QThread::msleep(100);
            const QByteArray now = m_Queues.ReadEmulatorLog(queue);
            if (now != log) {
                log = now;
                quiet.restart();
            }
        }
        return PageFiles(queue);
    }

    QImage Page(const QString &file) const
    {
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // Page `index` of the test document as printed, against the reference.
    void ExpectPageMatches(const QImage &printed, size_t index, bool redInk)
    {
        SCOPED_TRACE(index + 1);
        const QImage &reference = m_Reference[index];
        ASSERT_FALSE(printed.isNull());
        // The whole sheet, top-left corner first.
        EXPECT_EQ(printed.size(), reference.size());
        QRect redAreas;
        for (const TBox &box : kDocument[index].Boxes) {
            const QRect area = box.Dots(m_Sheet).adjusted(-40, -40, 40, 40);
            const TInk ink = box.Red && redInk ? TInk::Red : TInk::Black;
            const QRect printedBox = InkBounds(printed, area, ink, !redInk);
            const QRect referenceBox = InkBounds(reference, area, box.Red ? TInk::Red : TInk::Black);
            ExpectEdgesNear(printedBox, referenceBox, box.Red ? "red box" : "black box");
            ExpectEdgesNear(printedBox, box.Dots(m_Sheet), "box where the document puts it");
            if (box.Red)
                redAreas |= area;
            // A box is solid: its inside is all of one ink.
            const QRect inside = box.Dots(m_Sheet).adjusted(4, 4, -4, -4);
            EXPECT_GE(CountInk(printed, inside, ink), inside.width() * inside.height() * (redInk || !box.Red ? 99 : 40) / 100);
        }
        // Red only where red, and none at all without red ink.
        const int red = CountInk(printed, printed.rect(), TInk::Red);
        const int redInAreas = CountInk(printed, redAreas, TInk::Red);
        if (redInk)
            EXPECT_EQ(red, redInAreas);
        else
            EXPECT_EQ(red, 0);
        // The text line: where the reference has it, within 1/60 inch.
        const QRect textArea(0, 0, reference.width(), int(100 * kDotsPerPoint));
        ExpectEdgesNear(InkBounds(printed, textArea, TInk::Black, true),
                        InkBounds(reference, textArea, TInk::Black, true), "text");
    }

    void PrintsTheDocument(const QString &model, bool redInk)
    {
        const QString queue = m_Queues.Start(QStringLiteral("print"), model);
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const int job = Submit(queue, m_Pdf);
        ASSERT_GT(job, 0);
        EXPECT_EQ(Ended(job), QStringLiteral("completed"));
        const QStringList pages = PageFiles(queue);
        ASSERT_EQ(pages.size(), int(kDocument.size())) << qPrintable(pages.join(' '));
        for (size_t i = 0; i < kDocument.size(); ++i)
            ExpectPageMatches(Page(pages[int(i)]), i, redInk);
        const QByteArray log = m_Queues.ReadEmulatorLog(queue);
        EXPECT_TRUE(log.contains(" page 2: 1488 x 2105 dots\n")) << log.right(400).constData();
    }

    QTemporaryDir m_Dir;
    TSheet m_Sheet = kA4;
    QString m_Pdf;
    std::vector<QImage> m_Reference;
};

TEST_F(CupsPrint, PdfOnTheRedInkModelMatchesTheReferenceWithRedWhereRed)
{
    PrintsTheDocument(QStringLiteral("IJ-700"), true);
}

TEST_F(CupsPrint, PdfOnTheImpactModelMatchesTheReferenceInBlackOnly)
{
    PrintsTheDocument(QStringLiteral("RV-218"), false);
}

TEST_F(CupsPrint, BlackOnlyOnTheRedInkModelPrintsNoRed)
{
    const QString queue = m_Queues.Start(QStringLiteral("black"), QStringLiteral("IJ-700"));
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const int job = Submit(queue, m_Pdf, {QStringLiteral("ColorModel=Gray")});
    ASSERT_GT(job, 0);
    EXPECT_EQ(Ended(job), QStringLiteral("completed"));
    const QStringList pages = PageFiles(queue);
    ASSERT_EQ(pages.size(), int(kDocument.size()));
    ExpectPageMatches(Page(pages[0]), 0, false);
}

TEST_F(CupsPrint, TextFileAndTheCupsTestPagePrint)
{
    const QString testPage = QStringLiteral("/usr/share/cups/data/testprint");
    if (!QFile::exists(testPage))
        GTEST_SKIP() << "no CUPS test page at " << qPrintable(testPage);
    for (const char *model : {"IJ-700", "RV-218"}) {
        SCOPED_TRACE(model);
        const QString queue = m_Queues.Start(QStringLiteral("text"), QLatin1String(model));
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const QString text = m_Dir.filePath(QStringLiteral("invoice.txt"));
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("INVOICE 0001\n\nWidgets            2 x 12.50      25.00\nTotal                             25.00\n");
        file.close();
        const int textJob = Submit(queue, text);
        ASSERT_GT(textJob, 0);
        EXPECT_EQ(Ended(textJob), QStringLiteral("completed"));
        QStringList pages = PageFiles(queue);
        ASSERT_EQ(pages.size(), 1);
        // The lines near the top of the page, in black.
        const QImage page = Page(pages[0]);
        const QRect ink = InkBounds(page, page.rect(), TInk::Black);
        ASSERT_FALSE(ink.isNull());
        EXPECT_LT(ink.top(), page.height() / 4);
        EXPECT_GT(ink.width(), page.width() / 4);

        const int testJob = Submit(queue, testPage);
        ASSERT_GT(testJob, 0);
        EXPECT_EQ(Ended(testJob), QStringLiteral("completed"));
        pages = PageFiles(queue);
        ASSERT_EQ(pages.size(), 2);
        const QImage test = Page(pages[1]);
        EXPECT_GT(CountInk(test, test.rect(), TInk::Black), 10000);
        EXPECT_EQ(CountInk(test, test.rect(), TInk::Red) > 0, QLatin1String(model) == QLatin1String("IJ-700"));
    }
}

// Continuous paper has no form feed between pages: the filter feeds each
// page's exact length, so the second page starts at the top of the second
// form (the emulator's forms are 9.5 x 11 in, like the paper chosen).
TEST_F(CupsPrint, ContinuousPaperFeedsEachPageItsLength)
{
    MakeDocument(kContinuous);
    const QString queue = m_Queues.Start(QStringLiteral("forms"), QStringLiteral("RV-218"),
                                         {QStringLiteral("--paper"), QStringLiteral("241.3x279.4")});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const int job = Submit(queue, m_Pdf, {QStringLiteral("media=9.5x11")});
    ASSERT_GT(job, 0);
    EXPECT_EQ(Ended(job), QStringLiteral("completed"));
    const QStringList pages = SettledPageFiles(queue);
    ASSERT_EQ(pages.size(), int(kDocument.size()));
    for (size_t i = 0; i < kDocument.size(); ++i)
        ExpectPageMatches(Page(pages[int(i)]), i, false);
}

// A job cancelled while its pages are printing: the raster filter ends the
// page under way and resets the printer, so the next document starts at
// the top of a sheet (the emulator's paper stays where a job leaves it).
TEST_F(CupsPrint, AfterACancelledJobTheNextStartsAtTheTopOfAPage)
{
    const QString queue = m_Queues.Start(QStringLiteral("cancel"), QStringLiteral("IJ-700"));
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    // Many pages of dense grey keep the job busy long enough to cancel it.
    std::vector<TTestPage> heavy(60, TTestPage{"Long", {}});
    for (TTestPage &page : heavy)
        for (int row = 0; row < 12; ++row)
            page.Boxes.push_back({40, 40 + row * 64.0, 515, 40, row % 2 == 1});
    const QString long_ = m_Dir.filePath(QStringLiteral("long.pdf"));
    QFile file(long_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(MakePdf(heavy)) > 0);
    file.close();
    const int job = Submit(queue, long_);
    ASSERT_GT(job, 0);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000 && !m_Queues.ReadEmulatorLog(queue).contains(" page 2: "))
        QThread::msleep(20);
    ASSERT_TRUE(m_Queues.ReadEmulatorLog(queue).contains(" page 2: ")) << "the long job printed nothing";
    // Mid-page: the third page is on its way.
    QThread::msleep(30);
    RunTool(QStringLiteral("cancel"), {QStringLiteral("%1-%2").arg(queue).arg(job)});
    const QString state = Ended(job);
    EXPECT_TRUE(state == QLatin1String("canceled") || state == QLatin1String("completed")) << qPrintable(state);
    const int printedBefore = int(SettledPageFiles(queue).size());
    EXPECT_LT(printedBefore, int(heavy.size())) << "the job ran to its end before the cancel";

    const int next = Submit(queue, m_Pdf);
    ASSERT_GT(next, 0);
    EXPECT_EQ(Ended(next), QStringLiteral("completed"));
    const QStringList pages = PageFiles(queue);
    ASSERT_EQ(pages.size(), printedBefore + int(kDocument.size()));
    ExpectPageMatches(Page(pages[printedBefore]), 0, true);
}

} // namespace
