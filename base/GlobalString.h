// SPDX-License-Identifier: Apache-2.0
#pragma once

// The message table: every user-visible text that is not a window caption,
// in the program's language. Filled once at start (InitializeGlobalStrings)
// and read-only afterwards; readers use the fields directly.

#include "platform/Locale.h"

#include <QByteArray>
#include <QString>

#include <span>

struct TGlobalString
{
    TProgramLanguage Language = plEN;
    QString CurrentValue;
    QString OutOfIndex;
    QString NO;
    QString ReadingPrinter;
    QString WaitingForPrinterRW;
    QString PrinterNotOnline;
    QString HintTitle;
    QString ErrorTitle;
    QString ReadPrinterFailRetry;
    QString ReadTimeout;
    QString PrinterNotFound;
    QString SetPrinterSuccess;
    QString SetPrinterTimeout;
    QString SetPrinterFail;
    QString SetPrinterCantAffirm;
    QString SetPrinterFailRetry;
    QString HaveToSelectAnItem;
    QString PrinterStatusError;
    QString PrinterNotFoundOnPort;
    QString CanSelectAnItem;
    QString CanSelectMultiItem;
    QString StarorCancel;
    QString LoadPaper;
    QString WaitingForPrinterWork;
    QString Clean;
    QString DeepClean;
    QString DeepCleanInterval;
    QString Holecheck;
    QString Adjust;
    QString BearingClean;
    QString InkFinish;
    QString CleanFinish;
    QString DeepCleanFinish;
    QString SetPrinterSuccessI;
    QString GuideTitle;
    QString CleanNewprinter;
    QString btnNewPrinter;
    QString btnInkset;
    QString btnInkCancel;
    QString InkInfoTitle;
    QString CleanInfo;
    QString Step1;
    QString Step2;
    QString Step3;
    QString Step4;
    QString Step5;
    QString bStep1;
    QString bStep2;
    QString bStep3;
    QString bStep4;
    QString bStep5;
    QString A4Step1;
    QString A4Step2;
    QString A4Step3;
    QString A4Step4;
    QString A4Step5;
    QString CStep1;
    QString CStep2;
    QString CStep3;
    QString CStep4;
    QString CStep5;
    QString CStep6;
    QString CStep7;
    QString CStep8;
    QString CStep9;
    QString CStep10;
    QString btnInkPrn;
    QString ReadData;
    QString IfNewPrint;
    QString Back;
    QString Next;
    QString BtnClean;
    QString Page;
    QString PageBInfo;
    QString PageRInfo;
    QString PageTInfo;
    QString InkInfo;
    QString InkBlackBtn;
    QString InkRedBtn;
    QString DraftPrint;
    QString NormalPrint;
    QString NormalPrint2;
    QString QualityPrint;
    QString QualityPrint2;
    QString QualityPrint3;
    QString HeadSet;
    QString PrintResult;
    QString InstallInk;
    QString HolecheakTitle;
    QString HolecheakInfo;
    QString InkWarning;
    QString Testpage;
    QString InkWaitStr;
    QString mPrintQueue;
    QString mSetTime;
    QString btnInkSetTimer;
    QString btnInkGetTimer;
    QString btnInkTimerInfo;
    QString mNoInkBox;
    QString InputHeadSN;
    QString HeadSNError;
    QString SpecialNoteTitle;
    QString SpecialNote;
    QString OnlyForTechnical;
    QString ParametersCaption;
    QString ParametersTitle;
    QString ParametersNoteTitle;
    QString ParametersBtnSet;
    QString ParametersBtnCancel;
    QString ParametersBtnReturn;
    QString ParametersBtnDefault;
    QString ParametersBtnOK;
    QString MainCaption;
    QString Group64_Name1;
    QString Group64_Name2;
    QString Group64_Name3;
    QString Group64_Name4;
    QString Group64_Name21;
    QString Group64_btnDetect;
    QString Group64_Info;
    QString PutTheCard;
    QString PaperLengthInvalid;
    QString Inch;
    QString Layer;
    QString Auto;
    QString ON_;
    QString OFF;
};

extern TGlobalString g_GlobalString;

// One message: its key (also the field name), the field, and the built-in
// text used when the message resource has none for the language.
struct TMessageKey
{
    const char *Key;
    QString TGlobalString::*Field;
    const char *DefaultText;   // UTF-8, line breaks still written as markers
};

// The 127 messages in field order.
std::span<const TMessageKey> MessageKeys();

// The message of that key (without regard to case), or nullptr.
const TMessageKey *FindMessageKey(const QString &key);

// `prefix` followed by the code of the program's language: "." -> ".EN".
QString LanguageSuffix(const QString &prefix);

// Every line-break marker (the four characters backslash, r, backslash, n)
// replaced by a carriage return and a line feed.
QString ExpandLineBreaks(const QString &text);

// Every message from `resource` (INI text, section "Infos", keys
// "Key.CODE") for the language, else its built-in text, line breaks
// expanded.
TGlobalString BuildGlobalStrings(TProgramLanguage language, const QByteArray &resource);

// Chooses the language from the system's default language, loads the data
// resource of that name (":/" + name) into g_GlobalString.
void LoadGlobalStrings(const QString &resourceName);

// What every main() does first: choose the language, select its code page
// and load the message resource "RESSTRING".
void InitializeGlobalStrings();
