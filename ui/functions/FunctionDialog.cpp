#include "ui/functions/FunctionDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/Waiting.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QThread>

namespace FunctionDialog {

TSettingItem CurrentItem()
{
    TSettingItem item;
    if (g_SchemeOptions)
        g_SchemeOptions->GetItem(g_byPage, g_iItemIndex, item);
    return item;
}

TTagSections Settings()
{
    return g_SchemeOptions ? g_SchemeOptions->GlobalInfos() : TTagSections();
}

void ShowStatus(QWidget *owner, TFunctionStatus status, MessageBox::Icon icon)
{
    if (status != TFunctionStatus::Ok)
        ShowHint(owner, FunctionStatusText(status), icon);
}

void ShowHint(QWidget *owner, const QString &text, MessageBox::Icon icon)
{
    MessageBox::Show(g_GlobalString.HintTitle, text, icon, MessageBox::Ok, owner);
}

bool ReadWithWaiting(QWidget *owner, const std::function<bool()> &read)
{
    TfrmWaiting waiting(owner);
    waiting.show();
    QCoreApplication::processEvents();
    const bool ok = read();
    if (ok) {
        for (int i = 0; i < 51; ++i) {
            QThread::yieldCurrentThread();
            QCoreApplication::processEvents();
            Clock::Sleep(10);
        }
    }
    waiting.hide();
    return ok;
}

void PrintPattern(QWidget *owner, const TFunctionExchange &exchange, const QByteArray &command)
{
    const TFunctionStatus ready = exchange.CheckReady(true);
    if (ready != TFunctionStatus::Ok) {
        ShowStatus(owner, ready);
        return;
    }
    if (MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.Adjust, MessageBox::Icon::Question,
                         MessageBox::Ok | MessageBox::Cancel, owner)
        != MessageBox::Ok)
        return;
    ShowSendFailure(owner, exchange.Send(command));
}

void ShowSendFailure(QWidget *owner, TFunctionStatus status)
{
    ShowStatus(owner, status,
               status == TFunctionStatus::Failed ? MessageBox::Icon::Warning : MessageBox::Icon::Error);
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

bool ReadCurrentValue(QWidget *owner, const TFunctionExchange &exchange, TNotFoundBox notFound,
                      const std::function<bool(int &)> &read, int &value,
                      const std::function<void(int)> &show)
{
    QString port;
    if (!exchange.QueryPort(port)) {
        if (notFound == TNotFoundBox::HintError)
            ShowHint(owner, g_GlobalString.PrinterNotFound, MessageBox::Icon::Error);
        else
            MessageBox::Show(g_strPrinterName, g_GlobalString.PrinterNotFound, MessageBox::Icon::Warning,
                             MessageBox::Ok, owner);
        return false;
    }
    if (read(value)) {
        PS_TRACE("參數返回值: 【%s】返回值 = %d", qUtf8Printable(CurrentItem().Title), value);
        show(value);
        return true;
    }
    if (!Settings().AffirmReadDisable)
        MessageBox::Show(g_GlobalString.ErrorTitle, g_GlobalString.PrinterStatusError,
                         MessageBox::Icon::Warning, MessageBox::Ok, owner);
    return false;
}

} // namespace FunctionDialog
