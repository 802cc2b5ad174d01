// SPDX-License-Identifier: Apache-2.0
#include "ui/main/PrinterChooser.h"

#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "functions/QueueSetup.h"
#include "platform/MessageBox.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/PolkitQueueAdd.h"
#include "ui/main/ScreenFit.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data: the queue name of a queue row; the index into the attached
// printers of an attached row (-1 on queue rows).
constexpr int kQueueRole = Qt::UserRole;
constexpr int kAttachedRole = Qt::UserRole + 1;

// Changes the text colour alone. The item's flags stay as they are, so a greyed row can still be
// selected and opened.
void Grey(QTreeWidgetItem *item, const QPalette &palette)
{
    const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < item->columnCount(); ++column)
        item->setForeground(column, grey);
}

} // namespace

// The controls must exist before RefreshList, which fills the tree and sets labels and buttons
// without checking them for null.
TfrmPrinterChooser::TfrmPrinterChooser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrinterChooser"));
    setWindowTitle(g_GlobalString.MainCaption);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("org.printersettings.PrinterSettings")));
    CreateControls();
    RefreshList();
    // A user whom CUPS refuses is asked for an administrator's password
    // through polkit, where the desktop has cups-pk-helper.
    PolkitQueueAdd::Install();
}

void TfrmPrinterChooser::CreateControls()
{
    lblHint = new QLabel(ProgramText(TProgramText::ChooserHint), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);

    lstQueues = new QTreeWidget(this);
    lstQueues->setObjectName(QStringLiteral("lstQueues"));
    lstQueues->setAccessibleName(ProgramText(TProgramText::ChooserPrinterColumn));
    lblHint->setBuddy(lstQueues);
    lstQueues->setColumnCount(4);
    lstQueues->setHeaderLabels({ProgramText(TProgramText::ChooserPrinterColumn), ProgramText(TProgramText::ChooserModelColumn),
                                ProgramText(TProgramText::ChooserStateColumn), ProgramText(TProgramText::ChooserInkColumn)});
    lstQueues->setRootIsDecorated(false);
    // Lets the view take one row's height for all rows instead of measuring each of them.
    lstQueues->setUniformRowHeights(true);
    lstQueues->setSelectionMode(QAbstractItemView::SingleSelection);
    // Queue, state and ink keep their whole text; the make and model, the
    // longest and least needed text (its tooltip has it whole), takes the
    // room that is left and is elided when there is too little.
    for (int column : {colPrinter, colState, colInk})
        lstQueues->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    lstQueues->header()->setSectionResizeMode(colModel, QHeaderView::Stretch);
    // A tree's header stretches its last section by default; left on, the ink column would take
    // room meant for the model column.
    lstQueues->header()->setStretchLastSection(false);
    lstQueues->setTextElideMode(Qt::ElideMiddle);

    lblEmpty = new QLabel(ProgramText(TProgramText::ChooserNoQueues), this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setWordWrap(true);
    lblAttached = new QLabel(ProgramText(TProgramText::ChooserAttachedHint), this);
    lblAttached->setObjectName(QStringLiteral("lblAttached"));
    lblAttached->setWordWrap(true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->hide();

    btnRefresh = new QPushButton(ProgramText(TProgramText::ChooserRefresh), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnAdd = new QPushButton(ProgramText(TProgramText::ChooserAdd), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnOpen = new QPushButton(ProgramText(TProgramText::ChooserOpen), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setDefault(true);
    btnCancel = new QPushButton(g_GlobalString.ParametersBtnCancel, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnAdd);
    buttons->addStretch(1);
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(lstQueues, 1);
    layout->addWidget(lblEmpty);
    layout->addWidget(lblAttached);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    resize(800, 360);
    DesktopLook::PrepareWindow(this);
    ScreenFit::Attach(this);

    connect(lstQueues, &QTreeWidget::itemSelectionChanged, this,
            &TfrmPrinterChooser::lstQueuesSelectionChanged);
    connect(lstQueues, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { lstQueuesDoubleClicked(item); });
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmPrinterChooser::RefreshWithLevels);
    // Created stopped; RefreshWithLevels starts it only when some queue was really asked for
    // levels.
    m_LevelTimer = new QTimer(this);
    m_LevelTimer->setInterval(1000);
    connect(m_LevelTimer, &QTimer::timeout, this, &TfrmPrinterChooser::LevelTimerTick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmPrinterChooser::btnAddClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmPrinterChooser::btnOpenClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The model column has three forms. A named PPD comes first and wins even when HasScheme is false;
// then a queue without a scheme is greyed and marked; any other queue shows its make and model
// unchanged.
void TfrmPrinterChooser::AddQueueRow(const TPrinterChoice &choice)
{
    // Constructing the item with the tree as parent appends it and gives the tree ownership, so
    // rows stand in the order of the calls.
    auto *item = new QTreeWidgetItem(lstQueues, {choice.Queue, choice.MakeAndModel, choice.StateText,
                                                 choice.InkText});
    item->setData(colPrinter, kQueueRole, choice.Queue);
    item->setData(colPrinter, kAttachedRole, -1);
    item->setToolTip(colPrinter, choice.PortName);
    item->setToolTip(colModel, choice.MakeAndModel);
    if (!choice.PpdToUse.isEmpty()) {
        // A raw or generic queue of a supported printer: usable, and the
        // PPD its command jobs need is named.
        item->setText(colModel, QStringLiteral("Quillory %1 (%2)")
                                    .arg(choice.PrinterModel,
                                         ProgramText(TProgramText::ChooserUsePpd).arg(choice.PpdToUse)));
        // Reads back the text set just above, so it must follow setText. The second line keeps the
        // make and model the cell no longer shows.
        item->setToolTip(colModel, item->text(colModel) + QLatin1Char('\n') + choice.MakeAndModel);
    } else if (!choice.HasScheme) {
        // Still selectable: the printer may carry its own menu.
        Grey(item, palette());
        const QString noScheme = ProgramText(TProgramText::ChooserNoScheme);
        // With no make and model the note stands alone, without brackets after an empty name.
        item->setText(colModel, choice.MakeAndModel.isEmpty()
                                    ? noScheme
                                    : QStringLiteral("%1 (%2)").arg(choice.MakeAndModel, noScheme));
        item->setToolTip(colModel, item->text(colModel));
    }
}

// Leaves kQueueRole unset, so the row's queue name reads as empty. Only the index ties the row to
// its printer, which makes it valid just as long as m_Attached is the list it was made from.
void TfrmPrinterChooser::AddAttachedRow(const TAttachedChoice &choice, int index)
{
    const TAttachedPrinter &printer = choice.Printer;
    // The serial number, when there is one, tells two attached printers of the same model apart.
    const QString name = printer.Serial.isEmpty()
                             ? choice.MakeAndModel
                             : QStringLiteral("%1 (%2)").arg(choice.MakeAndModel,
                                                             ProgramText(TProgramText::ChooserSerial).arg(printer.Serial));
    auto *item = new QTreeWidgetItem(lstQueues, {name, choice.MakeAndModel, ProgramText(TProgramText::ChooserAttached),
                                                 QString()});
    item->setData(colPrinter, kAttachedRole, index);
    item->setToolTip(colPrinter, printer.PortName);
    QFont font = item->font(colState);
    font.setItalic(true);
    item->setFont(colState, font);
}

// Rebuilds all rows and tries to keep the selection. The chosen queue is remembered by name, since
// clear() deletes the items and a queue may come back at another row. For an attached row the name
// is empty, so the selection then falls to the first row.
void TfrmPrinterChooser::RefreshList()
{
    const QString current = lstQueues->currentItem()
                                ? lstQueues->currentItem()->data(colPrinter, kQueueRole).toString()
                                : QString();
    lstQueues->clear();
    const TPrinterChoices choices = PrinterChoice::Collect();
    // RefreshWithLevels later passes this time on, to judge which queues' levels are stale against
    // the list on show.
    m_ListTime = QDateTime::currentSecsSinceEpoch();
    m_Queues = choices.Queues;
    for (const TPrinterChoice &choice : choices.Queues)
        AddQueueRow(choice);
    // Stored before the rows are added and one becomes current, because SelectedAttached looks up
    // their indexes in m_Attached.
    m_Attached = choices.Attached;
    for (int i = 0; i < m_Attached.size(); ++i)
        AddAttachedRow(m_Attached.at(i), i);
    const bool empty = lstQueues->topLevelItemCount() == 0;
    lblEmpty->setVisible(empty);
    lblAttached->setVisible(!m_Attached.isEmpty());
    // The first row is the fallback; SelectQueue then moves to the remembered queue, or leaves
    // this row chosen if that queue is gone.
    if (!empty)
        lstQueues->setCurrentItem(lstQueues->topLevelItem(0));
    // An empty name must not be searched for: it would match the first attached row, whose queue
    // name is empty too.
    if (!current.isEmpty())
        SelectQueue(current);
    // Called directly because an empty list may bring no selection signal, and the buttons must
    // still be set for it.
    lstQueuesSelectionChanged();
}

// Asks for levels before refilling: m_Queues and m_ListTime must still describe the list the user
// sees, and RefreshList overwrites both. The refill does not wait for the answers; the timer's
// later refills pick them up.
void TfrmPrinterChooser::RefreshWithLevels()
{
    const QStringList asked =
        PrinterChoice::RequestLevels(PrinterChoice::QueuesWithStaleLevels(m_Queues, m_ListTime));
    // When nothing was asked, a wait already running goes on with its own queues and count.
    // Otherwise the new request replaces it and the full waiting time starts again.
    if (!asked.isEmpty()) {
        m_AwaitedLevels = asked;
        m_LevelsAskedAt = QDateTime::currentSecsSinceEpoch();
        m_LevelTicks = 0;
        m_LevelTimer->start();
    }
    RefreshList();
}

void TfrmPrinterChooser::LevelTimerTick()
{
    RefreshList();
    for (const TPrinterChoice &queue : std::as_const(m_Queues)) {
        // Both times are in whole seconds, so equality counts as an answer: asked at 1000 and
        // changed at 1000 is taken as fresh, 999 is not. A queue without markers stays awaited
        // even with a new time.
        if (queue.MarkerChangeTime >= m_LevelsAskedAt && !queue.Markers.isEmpty())
            m_AwaitedLevels.removeAll(queue.Queue);
    }
    // The count rises only while queues are still awaited. With a limit of 30 and a tick each
    // second, the 30th tick gives up on those left, including queues that have vanished from the
    // list.
    if (m_AwaitedLevels.isEmpty() || ++m_LevelTicks >= kLevelWaitSeconds) {
        m_AwaitedLevels.clear();
        m_LevelTimer->stop();
    }
}

// Takes the first row with this queue name; without a match the current row stays.
void TfrmPrinterChooser::SelectQueue(const QString &queue)
{
    for (int i = 0; i < lstQueues->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lstQueues->topLevelItem(i);
        if (item->data(colPrinter, kQueueRole).toString() == queue) {
            lstQueues->setCurrentItem(item);
            return;
        }
    }
}

// Null when nothing is selected or a queue row is, whose index is -1. The pointer leads into
// m_Attached, so it must not be used after RefreshList, which replaces that list.
const TAttachedChoice *TfrmPrinterChooser::SelectedAttached() const
{
    const QList<QTreeWidgetItem *> selected = lstQueues->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int index = selected.first()->data(colPrinter, kAttachedRole).toInt();
    return index >= 0 && index < m_Attached.size() ? &m_Attached.at(index) : nullptr;
}

void TfrmPrinterChooser::lstQueuesSelectionChanged()
{
    const bool attached = SelectedAttached() != nullptr;
    // A queue row enables Open, an attached row enables Add, and no selection disables both.
    btnOpen->setEnabled(!lstQueues->selectedItems().isEmpty() && !attached);
    btnAdd->setEnabled(attached);
    // Enter does what the chosen row allows.
    btnAdd->setDefault(attached);
    btnOpen->setDefault(!attached);
}

void TfrmPrinterChooser::lstQueuesDoubleClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The click handlers read the selection, not the item, so the clicked row must be made current
    // first.
    lstQueues->setCurrentItem(item);
    if (SelectedAttached())
        btnAddClick();
    else
        btnOpenClick();
}

void TfrmPrinterChooser::btnOpenClick()
{
    const QList<QTreeWidgetItem *> selected = lstQueues->selectedItems();
    // Checked here as well as by the button state, so that an attached row never closes the dialog
    // with an empty queue name.
    if (selected.isEmpty() || SelectedAttached())
        return;
    m_strChosenQueue = selected.first()->data(colPrinter, kQueueRole).toString();
    accept();
}

void TfrmPrinterChooser::btnAddClick()
{
    const TAttachedChoice *selected = SelectedAttached();
    if (!selected)
        return;
    // A copy, because RefreshList replaces m_Attached and would leave the pointer dangling. The
    // level timer can run it too if events are processed during AddQueue.
    const TAttachedChoice printer = *selected;
    TQueueSetupResult result;
    {
        // The block ends the guard and restores the cursor before the list is refilled and a
        // message box can open.
        TExchangeGuard guard(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = QueueSetup::AddQueue(printer);
        QApplication::restoreOverrideCursor();
    }
    // Done after failure too, so the list shows the spooler's present state. It must come before
    // SelectQueue, as a new queue has no row until then.
    RefreshList();
    if (result.Done) {
        SelectQueue(result.Queue);
        lblStatus->setText(result.Message);
        lblStatus->show();
        return;
    }
    // Hides the text of an earlier success, which would otherwise stand beside the failure.
    lblStatus->hide();
    MessageBox::Show(g_GlobalString.MainCaption, result.Message, MessageBox::Icon::Warning, MessageBox::Ok,
                     this);
}
