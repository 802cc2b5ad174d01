// SPDX-License-Identifier: Apache-2.0
// dialog-shots: pictures of every function dialog and every step of the
// maintenance guide of one printer, in the program's four languages, for
// review (scripts/screenshots). Each window is shown as the main view
// would open it, against the printer the queue names (an emulated one),
// and saved as OUTDIR/<language>/<item name>[-<step>].png; boxes and small
// dialogs that open meanwhile are saved too and closed.
//
//     dialog-shots QUEUE OUTDIR

#include "app/startup/ProductionServices.h"
#include "app/startup/Startup.h"
#include "base/AppState.h"
#include "base/GlobalString.h"
#include "driver/StandInDriver.h"
#include "functions/ChangeGuide.h"
#include "functions/MaintenanceActions.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/ItemDispatch.h"
#include "ui/main/PaintingWait.h"
#include "ui/main/SetItem.h"
#include "ui/main/WorkerWaitGuard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

struct TLanguageFolder
{
    TProgramLanguage Language;
    const char *Folder;
};
const TLanguageFolder kLanguages[] = {{plEN, "en"}, {plCN, "zh-CN"}, {plCHT, "zh-TW"}, {plJP, "ja"}};

QString g_Folder;    // where the pictures of the current language go
QString g_Context;   // name of the window being taken, for the boxes it opens
int g_nExtra = 0;

void Save(QWidget *window, const QString &name)
{
    const QString path = g_Folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!window->grab().save(path))
        std::fprintf(stderr, "dialog-shots: %s not saved\n", qUtf8Printable(path));
}

// Whatever opens modally over the window being taken (a box, the head
// serial entry) is saved and closed.
void WatchModalWindows()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("shot").toBool())
            return;
        modal->setProperty("shot", true);
        QTimer::singleShot(300, modal, [modal = QPointer<QWidget>(modal)] {
            if (!modal)
                return;
            Save(modal, g_Context + QStringLiteral("-box%1").arg(++g_nExtra));
            modal->close();
        });
    });
    timer->start(100);
}

void Settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void ShotFunctionDialog(const ItemDispatch::TRule &rule, const QString &name)
{
    std::unique_ptr<QDialog> dialog(rule.Create(nullptr));
    dialog->show();
    Settle(500);
    Save(dialog.get(), name);
    dialog->hide();
}

// The guide's picture, then each step after Start; Cancel at the end.
void ShotGuide(const TSettingItem &item, const QString &name)
{
    TfrmSetItem dialog;
    dialog.show();
    Settle(300);
    Save(&dialog, name);
    const ChangeGuide::TGuide *guide = ChangeGuide::Find(MaintenanceShortName(item.Name));
    if (!guide)
        return;
    for (int step = 1; dialog.isVisible() && dialog.btnNext->isEnabled() && step <= 12; ++step) {
        const int before = dialog.m_count;
        dialog.btnNextClick();
        if (!dialog.isVisible() || dialog.m_count == before)
            break;
        Settle(200);
        Save(&dialog, name + QStringLiteral("-step%1").arg(dialog.m_count));
    }
    if (dialog.isVisible())
        dialog.btnCancelClick();
}

void ShotPage(int page)
{
    const int count = g_SchemeOptions->GetItemLength(page);
    for (int i = 0; i < count; ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(page, i, item);
        g_byPage = page;
        g_iItemIndex = i;
        g_Context = item.Name.isEmpty() ? QStringLiteral("item%1").arg(i) : item.Name;
        g_nExtra = 0;
        const int rule = ItemDispatch::FindRule(ItemDispatch::Rules(), item);
        if (rule >= 0)
            ShotFunctionDialog(ItemDispatch::Rules().at(rule), g_Context);
        else if (item.Icon.startsWith(QLatin1String("Ink")))
            ShotGuide(item, g_Context);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dialog-shots QUEUE OUTDIR\n");
        return 2;
    }
    MessageBoxDialog::Install();
    InitializeGlobalStrings();
    StandInDriver::Install();
    InstallWorkerWaitGuard();
    InstallPaintingSleep();
    TStartup startup(ProductionStartupServices());
    if (startup.RunCommonSteps({QString::fromLocal8Bit(argv[1]), QStringLiteral("100")})
        == TStartup::TOutcome::EndProcess) {
        std::fprintf(stderr, "dialog-shots: the printer's scheme could not be loaded\n");
        return 1;
    }
    QFile resource(QStringLiteral(":/RESSTRING"));
    resource.open(QIODevice::ReadOnly);
    const QByteArray messages = resource.readAll();
    WatchModalWindows();
    for (const TLanguageFolder &language : kLanguages) {
        g_GlobalString = BuildGlobalStrings(language.Language, messages);
        g_Folder = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + QLatin1String(language.Folder);
        QDir().mkpath(g_Folder);
        ShotPage(PageCode::Maintenance);
    }
    return 0;
}
