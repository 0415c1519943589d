// The trend dialogs' English texts and the trend visibility dialog's template.
#include "tarvic/res/TrendDialogIds.h"

#include "platform/core/ResourceModule.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/dialogs/DialogTemplate.h"

namespace tarvic::trend {
namespace {

// The %s texts take their strings in order. IDS_TREND_PART_OF_RECORDING and
// IDS_TREND_AFTER_RECORDING each take two, a start and then a length, and IDS_TREND_NOT_RECORDED
// takes none. Unlike the numbered %1 of the main table, these cannot be reordered within a text,
// so any rewording must keep the start before the length.
constexpr platform::StringEntry kStrings[] = {
    {IDS_PARAMETER, "Parameter"},
    {IDS_CANNOT_RUN_EMR, "Cannot Run EMR Program. Check EMR Program Path."},
    {IDS_SHOW_WAVEFORM, "Show Waveform"},
    {IDS_COVER_PRODUCT, "Tarvic II"},
    {IDS_COVER_VERSION, "1.1.2 Lite"},
    {IDS_COVER_FOOTER, "ORLISK ver.1.0."},
    {IDS_TREND_PART_OF_RECORDING,
     "Not the whole recording, which started %s and lasted %s: a bed keeps only the last hour of a stopped recording."},
    {IDS_TREND_AFTER_RECORDING, "Recorded from %s for %s; the rest of this trend was not recorded."},
    {IDS_TREND_NOT_RECORDED, "This trend was not recorded."},
};

// The style of every check box in kVisibleItems: an automatic check box that is also a tab stop.
// The group box and the Ok button set their own styles instead.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// Maternal values on the left, fetal ones in the middle, UC, IUP and the marks on the right.
constexpr platform::DialogItem kVisibleItems[] = {
    {"Button", "", 1059, kCheck, 10, 8, 100, 10},
    {"Button", "", 1529, BS_GROUPBOX, 7, 22, 246, 96},
    {"Button", "", 1058, kCheck, 15, 34, 70, 10},
    {"Button", "", 1531, kCheck, 15, 50, 70, 10},
    {"Button", "", 1218, kCheck, 15, 62, 70, 10},
    {"Button", "", 1535, kCheck, 15, 74, 70, 10},
    {"Button", "", 1221, kCheck, 15, 86, 70, 10},
    {"Button", "", 1220, kCheck, 15, 98, 70, 10},
    {"Button", "", 1539, kCheck, 95, 50, 70, 10},
    {"Button", "", 1540, kCheck, 95, 62, 70, 10},
    {"Button", "", 1538, kCheck, 95, 74, 70, 10},
    {"Button", "", 1541, kCheck, 95, 86, 70, 10},
    {"Button", "", 1542, kCheck, 95, 98, 70, 10},
    {"Button", "", 1537, kCheck, 175, 50, 70, 10},
    {"Button", "", 1536, kCheck, 175, 62, 70, 10},
    {"Button", "", 1544, kCheck, 175, 74, 34, 10},
    {"Button", "", 1543, kCheck, 211, 74, 34, 10},
    {"Button", "", 1546, kCheck, 175, 86, 70, 10},
    {"Button", "", 1545, kCheck, 175, 98, 70, 10},
    {"Button", "", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 197, 124, 56, 14},
};

// The same modal-frame, popup, caption and system-menu flags that the about box in
// TarvicStrings.cpp spells out in full.
constexpr DWORD kModalStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

constexpr platform::DialogTemplate kDialogs[] = {
    {IDD_TREND_VISIBLE, nullptr, kModalStyle, 0, 0, 0, 260, 144, "", "MS Sans Serif", 8, kVisibleItems},
};
// Handed to the registration by address, so it has to outlive it; being constexpr at namespace
// scope makes it last for the whole program.
constexpr platform::DialogTemplateTable kDialogTable{kDialogs};

// Registered under "TarvicII" like the main string table, so IDD_TREND_VISIBLE and the IDS_ ids
// given here must not repeat an id of TarvicStrings.cpp.
const platform::ResourceModuleRegistration s_resources("TarvicII", {.strings = kStrings, .dialogs = &kDialogTable});

} // namespace
} // namespace tarvic::trend
