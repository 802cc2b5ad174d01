// SPDX-License-Identifier: Apache-2.0
#pragma once

// Plain records of the scheme model, copied by value.

#include "base/ItemList.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <limits>

using ArrSettingItems = TItemList;

// Declared by the format, never filled by the loader.
struct TSettingSection
{
    QString Title;
    uint32_t nItemCount = 0;
    ArrSettingItems Item;
};

// Global settings of a scheme ("GlobalSettings"). A new record is all zero;
// the key defaults apply only when a scheme file is actually loaded.
struct TTagSections
{
    int32_t MenuVersion = 0;
    QString PrinterName;
    uint32_t nSectionCount = 0;
    QVector<TSettingSection> Section;
    QString InstructionTail;
    QString EnterInstruction;
    QString SaveInstruction;
    QString InstructionGetValueClass;
    bool AffirmReadDisable = false;
    int32_t ReadOnLastFail = 0;
    int32_t TimeOutItem = 0;
    int32_t TimeOutPage = 0;
    QByteArray ReturnPrefix;
    uint32_t WriteReadDelay = 0;
    uint32_t ReadMenuDelay = 0;
    uint32_t SleepBeforeRead = 0;
    bool ClearBeforeReadMenu = false;
    bool MultiReadRetry = false;
    uint32_t CleanSleeptime = 0;
    uint32_t DeepcleanSleeptime = 0;
    uint32_t NewPrinterSleeptime = 0;
    uint32_t RollercleanTime = 0;
    uint32_t ChangeHeadTime = 0;
    uint32_t ChangeBoxTime = 0;
    uint32_t DeepcleanIntervaltime = 0;
    double LastDeepcleantime = 0.0;   // days since 30 December 1899
    QString DriverVersion;
    QString WebAddress;
    int32_t LenBM = 0;
    int32_t LenLock = 0;
    QString SettingCommand;
    QString PrinterType;
};

// Page codes: which item list of the scheme is in use.
namespace PageCode {
constexpr uint8_t Advance = 0;
constexpr uint8_t BaseSingle = 1;
constexpr uint8_t Maintenance = 99;
constexpr uint8_t Base = 100;
constexpr uint8_t BaseExport = 101;
constexpr uint8_t SubGroup1 = 128;
constexpr uint8_t SubGroup2 = 129;
constexpr uint8_t SubGroup64 = 191;
} // namespace PageCode
