// SPDX-License-Identifier: Apache-2.0
#include "functions/QueueStateText.h"

#include "base/ProgramTexts.h"

namespace QueueStateText {
namespace {

// Builds display text from the spooler's queue data: one line for the state with its reasons, and
// one for the ink levels. State translates each reason, drops repeats, adds the refusal of jobs
// and the stop message, and only then joins the parts to the state word. Names that have no
// translation pass through, so new CUPS keywords still reach the user.
const QString kSeparator = QStringLiteral(" \u2013 ");

QString StateWord(TQueueState state)
{
    switch (state) {
    case TQueueState::Idle: return ProgramText(TProgramText::QueueIdle);
    case TQueueState::Printing: return ProgramText(TProgramText::QueuePrinting);
    case TQueueState::Stopped: return ProgramText(TProgramText::QueueStopped);
    case TQueueState::Unknown: break;
    }
    // An unknown state has no word; State then shows the reasons alone, without the separator.
    return QString();
}

// "offline-report" -> "off line"; "media-jam-error" -> "media-jam".
QString ReasonWord(const QString &reason)
{
    QString keyword = reason;
    for (const char *suffix : {"-report", "-warning", "-error"}) {
        if (keyword.endsWith(QLatin1String(suffix))) {
            keyword.chop(int(qstrlen(suffix)));
            // At most one severity suffix is removed, and the comparisons below rely on it being
            // gone.
            break;
        }
    }
    if (keyword == QLatin1String("offline"))
        return ProgramText(TProgramText::ReasonOffLine);
    if (keyword == QLatin1String("printer-busy"))
        return ProgramText(TProgramText::ReasonBusy);
    if (keyword == QLatin1String("marker-supply-low"))
        return ProgramText(TProgramText::ReasonInkLow);
    if (keyword == QLatin1String("marker-supply-empty"))
        return ProgramText(TProgramText::ReasonInkEmpty);
    return keyword;
}

QString MarkerName(const QString &name)
{
    if (name.compare(QLatin1String("Black"), Qt::CaseInsensitive) == 0)
        return ProgramText(TProgramText::InkBlack);
    if (name.compare(QLatin1String("Red"), Qt::CaseInsensitive) == 0)
        return ProgramText(TProgramText::InkRed);
    return name;
}

} // namespace

QString State(const TQueueInfo &queue)
{
    QStringList reasons;
    for (const QString &reason : queue.StateReasons) {
        // "paused" is what a stopped queue is; the state says it already.
        if (reason == QLatin1String("paused") && queue.State == TQueueState::Stopped)
            continue;
        const QString text = ReasonWord(reason);
        // Repeats are judged by the translated text, so "offline-report" and "offline-error"
        // together show "off line" once.
        if (!reasons.contains(text))
            reasons.append(text);
    }
    if (!queue.AcceptingJobs)
        reasons.append(ProgramText(TProgramText::QueueNotAccepting));
    // Why a queue stopped is in its message ("Printer stopped due to
    // backend errors", the reason given to cupsdisable -r).
    // CUPS's own message of a queue paused without a reason is "Paused",
    // which the state already says.
    const QString message = queue.StateMessage.trimmed();
    // The message is left out when a reason already says exactly the same; that is why it is
    // tested after the list is filled.
    if (queue.State == TQueueState::Stopped && !message.isEmpty() && !reasons.contains(message)
        && message.compare(QLatin1String("Paused"), Qt::CaseInsensitive) != 0)
        reasons.append(message);
    const QString word = StateWord(queue.State);
    if (reasons.isEmpty())
        return word;
    return word.isEmpty() ? reasons.join(QStringLiteral(", "))
                          : word + kSeparator + reasons.join(QStringLiteral(", "));
}

QString Ink(const QVector<TMarkerLevel> &markers)
{
    QStringList parts;
    for (const TMarkerLevel &marker : markers) {
        // A negative level means unknown and must be caught before the clamp, which would turn -1
        // into 0 %. A level of 120 shows as 100 %. The lone percent sign in the pattern has no
        // digit after it, so arg() leaves it as it is.
        const QString level = marker.Level < 0 ? QStringLiteral("?")
                                               : QStringLiteral("%1 %").arg(qBound(0, marker.Level, 100));
        parts.append(MarkerName(marker.Name) + QLatin1Char(' ') + level);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace QueueStateText
