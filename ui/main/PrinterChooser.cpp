// SPDX-License-Identifier: Apache-2.0
#include "ui/main/PrinterChooser.h"

#include "base/GlobalString.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ScreenFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The chooser's own texts in the program's four languages (the message
// table has none for this window).
struct TChooserTexts
{
    TProgramLanguage Language;
    const char *Hint;
    const char *PrinterColumn;
    const char *ModelColumn;
    const char *NoScheme;
    const char *NoQueues;
    const char *Open;
    const char *Refresh;
};

const TChooserTexts kTexts[] = {
    {plEN, "Choose the printer whose settings you want to see or change:", "Printer",
     "Make and model", "no settings file for this model",
     "No printer is set up. Add the printer in the system's printer settings (CUPS) first.",
     "Open", "Refresh"},
    {plJP, "設定を表示・変更するプリンターを選んでください：", "プリンター", "メーカーと機種",
     "この機種の設定ファイルがありません",
     "プリンターが登録されていません。先にシステムのプリンター設定（CUPS）でプリンターを追加してください。",
     "開く", "更新"},
    {plCN, "请选择要查看或更改设置的打印机：", "打印机", "厂商和型号", "没有此型号的设置文件",
     "尚未设置任何打印机。请先在系统的打印机设置（CUPS）中添加打印机。", "打开", "刷新"},
    {plCHT, "請選擇要檢視或變更設定的印表機：", "印表機", "廠商與型號", "沒有此型號的設定檔",
     "尚未設定任何印表機。請先在系統的印表機設定（CUPS）中新增印表機。", "開啟", "重新整理"},
};

const TChooserTexts &Texts()
{
    for (const TChooserTexts &texts : kTexts) {
        if (texts.Language == g_GlobalString.Language)
            return texts;
    }
    return kTexts[0];
}

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TfrmPrinterChooser::TfrmPrinterChooser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrinterChooser"));
    setWindowTitle(g_GlobalString.MainCaption);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("org.printersettings.PrinterSettings")));
    CreateControls();
    RefreshList();
}

void TfrmPrinterChooser::CreateControls()
{
    const TChooserTexts &texts = Texts();
    lblHint = new QLabel(Text(texts.Hint), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);

    lstQueues = new QTreeWidget(this);
    lstQueues->setObjectName(QStringLiteral("lstQueues"));
    lstQueues->setAccessibleName(Text(texts.PrinterColumn));
    lblHint->setBuddy(lstQueues);
    lstQueues->setColumnCount(2);
    lstQueues->setHeaderLabels({Text(texts.PrinterColumn), Text(texts.ModelColumn)});
    lstQueues->setRootIsDecorated(false);
    lstQueues->setUniformRowHeights(true);
    lstQueues->setSelectionMode(QAbstractItemView::SingleSelection);
    lstQueues->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstQueues->header()->setStretchLastSection(true);

    lblEmpty = new QLabel(Text(texts.NoQueues), this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setWordWrap(true);

    btnRefresh = new QPushButton(Text(texts.Refresh), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnOpen = new QPushButton(Text(texts.Open), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setDefault(true);
    btnCancel = new QPushButton(g_GlobalString.ParametersBtnCancel, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnRefresh);
    buttons->addStretch(1);
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(lstQueues, 1);
    layout->addWidget(lblEmpty);
    layout->addLayout(buttons);
    resize(560, 340);
    DesktopLook::PrepareWindow(this);
    ScreenFit::Attach(this);

    connect(lstQueues, &QTreeWidget::itemSelectionChanged, this,
            &TfrmPrinterChooser::lstQueuesSelectionChanged);
    connect(lstQueues, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { lstQueuesDoubleClicked(item); });
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmPrinterChooser::RefreshList);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmPrinterChooser::btnOpenClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPrinterChooser::RefreshList()
{
    const TChooserTexts &texts = Texts();
    lstQueues->clear();
    for (const TPrinterChoice &choice : PrinterChoice::List()) {
        auto *item = new QTreeWidgetItem(lstQueues, {choice.Queue, choice.MakeAndModel});
        item->setData(0, Qt::UserRole, choice.Queue);
        if (!choice.HasScheme) {
            // Still selectable: the printer may carry its own menu.
            const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
            item->setForeground(0, grey);
            item->setForeground(1, grey);
            item->setText(1, choice.MakeAndModel.isEmpty()
                                 ? Text(texts.NoScheme)
                                 : QStringLiteral("%1 (%2)").arg(choice.MakeAndModel, Text(texts.NoScheme)));
        }
    }
    const bool empty = lstQueues->topLevelItemCount() == 0;
    lblEmpty->setVisible(empty);
    if (!empty)
        lstQueues->setCurrentItem(lstQueues->topLevelItem(0));
    lstQueuesSelectionChanged();
}

void TfrmPrinterChooser::lstQueuesSelectionChanged()
{
    btnOpen->setEnabled(!lstQueues->selectedItems().isEmpty());
}

void TfrmPrinterChooser::lstQueuesDoubleClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    lstQueues->setCurrentItem(item);
    btnOpenClick();
}

void TfrmPrinterChooser::btnOpenClick()
{
    const QList<QTreeWidgetItem *> selected = lstQueues->selectedItems();
    if (selected.isEmpty())
        return;
    m_strChosenQueue = selected.first()->data(0, Qt::UserRole).toString();
    accept();
}
