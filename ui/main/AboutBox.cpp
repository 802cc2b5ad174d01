#include "ui/main/AboutBox.h"

#include "platform/widgets/WidgetsAvailable.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));

    lblProductName = new QLabel(QStringLiteral("Printer Settings"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblVersion = new QLabel(QCoreApplication::applicationVersion(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblProductName);
    layout->addWidget(lblVersion);
}

TAboutBox *AboutWindow()
{
    static QPointer<TAboutBox> s_AboutBox;
    if (!WidgetsAvailable())
        return nullptr;   // a silent run without a display: boxes go to standard error
    if (!s_AboutBox)
        s_AboutBox = new TAboutBox;
    return s_AboutBox;
}
