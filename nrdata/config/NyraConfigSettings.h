// The table of stored settings: every member of NyraSettings with its ini section, key and
// default, in the order the ini file holds them. Default, Open and Save all walk this one list.
#pragma once

#include "nrdata/config/ColorPresets.h"
#include "nrdata/config/NyraConfig.h"

#include <climits>

namespace nrdata::config {

// The section names; kSystem is used by two separate runs of settings, the system keys and, after
// the colours, the doctor and nurse texts.
constexpr const char* kDemo = "CENTRAL_DEMO";
constexpr const char* kDefault = "CENTRAL_DEFAULT";
constexpr const char* kSystem = "CENTRAL_SYSTEM";
constexpr const char* kColor = "CENTRAL_COLOR";
constexpr const char* kReviewDefault = "REVIEW_DEFAULT";
constexpr const char* kReviewColor = "REVIEW_COLOR";

// The default of a text setting.
struct TextDefault
{
    // ReadSettings switches over all three kinds to pick the fallback a missing key reads as.
    enum Kind
    {
        // Taken from GetDefaultDataPath at the time of reading, so it follows wherever the program
        // runs from.
        DataFolder, // the "Data" folder beside the program
        Literal,    // `text`
        Empty,      // empty when missing from the file; Default() leaves it as it is
    };
    // Has no initializer, so every TextDefault must name its kind, as TextDefault {
    // TextDefault::Empty } does.
    Kind kind;
    // Only Literal reads this; the other kinds leave it empty.
    const char* text { "" };
};

// An integer setting: its default, the value a file without the key gives (the default,
// except for "Broker Port", where a file without the key means no broker port: 0), and the
// values it may take; a file's value outside them gives the default.
struct IntDefault
{
    // Also what ReadSettings puts in place of a file value outside lowest to highest.
    int value;
    // The fallback ReadSettings passes to ReadInt when the key is absent. The range check still
    // runs on it, so a missing value outside the range would become `value`.
    int missing;
    // With the full int range as the default bounds, any value read is kept, and only Colour
    // narrows them.
    int lowest { INT_MIN };
    int highest { INT_MAX };
};
// Missing equals value and the range is every int, so a present key's number is kept whatever it
// is.
constexpr IntDefault Int(int value) { return { value, value }; }
// A colour: 0x00BBGGRR. Anything else (-1, a value with the top byte set) would draw with a
// colour nobody chose, white on white at worst.
constexpr IntDefault Colour(int value) { return { value, value, 0, 0xFFFFFF }; }

// Calls visit(section, key, member, default) for every stored setting in file order; member is
// an int& with an IntDefault or a CString& with a TextDefault.
template <class Settings, class Visitor>
void ForEachSetting(Settings& s, Visitor&& visit)
{
    // Settings is deduced as mutable for ReadSettings and as const for CollectEntries and
    // AllTextsWritable, so this one list serves both reading and writing. Save pairs the current
    // and stored entries by index, and both come from this list, so a setting added here lands at
    // the same position on both sides.
    visit(kDemo, "Window Mode", s.WindowMode, Int(0));
    visit(kDemo, "Demo Mode", s.DemoMode, Int(0));

    // Open checks afterwards that this path exists and puts the Data folder in its place when it
    // does not.
    visit(kDefault, "Data Path", s.DataPath, TextDefault { TextDefault::DataFolder });
    visit(kDefault, "Auto Record Stop", s.AutoRecordStop, Int(0));
    visit(kDefault, "Display Mode", s.DisplayMode, Int(0));
    visit(kDefault, "Save Display Mode", s.SaveDisplayMode, Int(0));
    visit(kDefault, "Top Graph", s.TopGraph, Int(1));
    visit(kDefault, "Bottom Graph", s.BottomGraph, Int(2));
    visit(kDefault, "Language", s.Language, Int(3));
    visit(kDefault, "Height Unit", s.HeightUnit, Int(1));
    visit(kDefault, "Weight Unit", s.WeightUnit, Int(1));
    visit(kDefault, "NIBP Unit", s.NIBPUnit, Int(1));
    visit(kDefault, "Temp Unit", s.TempUnit, Int(1));
    visit(kDefault, "Sweep Speed", s.SweepSpeed, Int(3));
    visit(kDefault, "Trend Speed", s.TrendSpeed, Int(3));
    visit(kDefault, "ECG Gain", s.ECGGain, Int(3));
    visit(kDefault, "FECG Gain", s.FECGGain, Int(3));
    visit(kDefault, "Record Limit", s.RecordLimit, Int(0));
    visit(kDefault, "All Alarm Sound", s.AllAlarmSound, Int(1));
    visit(kDefault, "Device Position Fix", s.DevicePositionFix, Int(0));
    visit(kDefault, "Record On Admit", s.RecordOnAdmit, Int(0));
    visit(kDefault, "FHR1 Delay Time", s.FHR1DelayTime, Int(0));
    visit(kDefault, "FHR2 Delay Time", s.FHR2DelayTime, Int(0));
    visit(kDefault, "FHR1 Alarm Sound", s.FHR1AlarmSound, Int(1));
    visit(kDefault, "FHR2 Alarm Sound", s.FHR2AlarmSound, Int(1));
    visit(kDefault, "FECG Alarm Sound", s.FECGAlarmSound, Int(1));
    visit(kDefault, "FSpO2 Alarm Sound", s.FSpO2AlarmSound, Int(1));
    visit(kDefault, "ECG Alarm Sound", s.ECGAlarmSound, Int(1));
    visit(kDefault, "SpO2 Alarm Sound", s.SpO2AlarmSound, Int(1));
    visit(kDefault, "NIBP Alarm Sound", s.NIBPAlarmSound, Int(1));
    visit(kDefault, "TEMP Alarm Sound", s.TEMPAlarmSound, Int(1));
    visit(kDefault, "UC Alarm Sound", s.UCAlarmSound, Int(1));
    visit(kDefault, "IUP Alarm Sound", s.IUPAlarmSound, Int(1));

    visit(kSystem, "Broker IP", s.BrokerIP, Int(0));
    // Here the two defaults differ: a file without the key reads 0, while 4500 is the default
    // value. Any number read from the file is kept, because the range is not narrowed.
    visit(kSystem, "Broker Port", s.BrokerPort, IntDefault { 4500, 0 });
    // Unlike Data Path, Open does not check that these two folders exist.
    visit(kSystem, "EMR Data Path", s.EMRDataPath, TextDefault { TextDefault::DataFolder });
    visit(kSystem, "EMR Program Path", s.EMRProgramPath, TextDefault { TextDefault::DataFolder });
    visit(kSystem, "EMR Image Type", s.EMRImageType, Int(0));
    // A missing key reads as this text.
    visit(kSystem, "Hospital Name", s.HospitalName, TextDefault { TextDefault::Literal, "MY HOSPITAL" });
    // Any number in the file is kept, since Int sets no range.
    visit(kSystem, "Serial Name1", s.SerialName[0], Int(0));
    visit(kSystem, "Serial Name2", s.SerialName[1], Int(0));
    visit(kSystem, "Serial Name3", s.SerialName[2], Int(0));
    visit(kSystem, "Serial Name4", s.SerialName[3], Int(0));
    visit(kSystem, "Serial Name5", s.SerialName[4], Int(0));
    visit(kSystem, "Serial Name6", s.SerialName[5], Int(0));
    visit(kSystem, "Serial Name7", s.SerialName[6], Int(0));
    visit(kSystem, "Serial Name8", s.SerialName[7], Int(0));

    // The central defaults come from kDefaultColors. A file value below 0 or above 0xFFFFFF goes
    // back to the preset's value: for example, -1 for Param Background becomes 0xC0C0C0.
    visit(kColor, "Graph Background", s.GraphBackground, Colour(kDefaultColors.GraphBackground));
    visit(kColor, "Param Background", s.ParamBackground, Colour(kDefaultColors.ParamBackground));
    visit(kColor, "Graph Text", s.GraphText, Colour(kDefaultColors.GraphText));
    visit(kColor, "Param Text", s.ParamText, Colour(kDefaultColors.ParamText));
    visit(kColor, "Graph FHR1", s.GraphFHR1, Colour(kDefaultColors.GraphFHR1));
    visit(kColor, "Graph FHR2", s.GraphFHR2, Colour(kDefaultColors.GraphFHR2));
    visit(kColor, "Graph FECG", s.GraphFECG, Colour(kDefaultColors.GraphFECG));
    visit(kColor, "Graph FSpO2", s.GraphFSpO2, Colour(kDefaultColors.GraphFSpO2));
    visit(kColor, "Graph Normal FHR", s.GraphNormalFHR, Colour(kDefaultColors.GraphNormalFHR));
    visit(kColor, "Graph HR", s.GraphHR, Colour(kDefaultColors.GraphHR));
    visit(kColor, "Graph SpO2", s.GraphSpO2, Colour(kDefaultColors.GraphSpO2));
    visit(kColor, "Graph NIBP", s.GraphNIBP, Colour(kDefaultColors.GraphNIBP));
    visit(kColor, "Graph TEMP", s.GraphTEMP, Colour(kDefaultColors.GraphTEMP));
    visit(kColor, "Graph UC", s.GraphUC, Colour(kDefaultColors.GraphUC));
    visit(kColor, "Grid Outer", s.GridOuter, Colour(kDefaultColors.GridOuter));
    // The styles use Int, not Colour, so they have no range, and any pen style number in the file
    // is kept.
    visit(kColor, "Grid Outer Style", s.GridOuterStyle, Int(kDefaultColors.GridOuterStyle));
    visit(kColor, "Grid Inner", s.GridInner, Colour(kDefaultColors.GridInner));
    visit(kColor, "Grid Inner Style", s.GridInnerStyle, Int(kDefaultColors.GridInnerStyle));
    visit(kColor, "Grid Center", s.GridCenter, Colour(kDefaultColors.GridCenter));
    visit(kColor, "Grid Center Style", s.GridCenterStyle, Int(kDefaultColors.GridCenterStyle));
    // Event has no field in ColorPreset, so its default is written out as 0.
    visit(kColor, "Event", s.Event, Colour(0));
    visit(kColor, "Event Maker", s.EventMaker, Colour(kDefaultColors.EventMaker));
    visit(kColor, "Event Stimulator", s.EventStimulator, Colour(kDefaultColors.EventStimulator));

    // These keys sit in the system section but are visited after the colours, in the order of
    // NyraSettings, so that the file order stays as it is.
    visit(kSystem, "Doctor ID", s.DoctorID, TextDefault { TextDefault::Empty });
    visit(kSystem, "Doctor Name", s.DoctorName, TextDefault { TextDefault::Empty });
    visit(kSystem, "Nurse ID", s.NurseID, TextDefault { TextDefault::Empty });
    visit(kSystem, "Nurse Name", s.NurseName, TextDefault { TextDefault::Empty });

    // The review station keeps its own speed and gain settings, and their defaults equal the
    // central ones.
    visit(kReviewDefault, "Review Sweep Speed", s.ReviewSweepSpeed, Int(3));
    visit(kReviewDefault, "Review Trend Speed", s.ReviewTrendSpeed, Int(3));
    visit(kReviewDefault, "Review ECG Gain", s.ReviewECGGain, Int(3));
    visit(kReviewDefault, "Review FECG Gain", s.ReviewFECGGain, Int(3));

    // All the review colours default to 0 but are range-checked like the central ones, so a stored
    // -1 reads back as 0.
    visit(kReviewColor, "Review Graph Background", s.ReviewGraphBackground, Colour(0));
    visit(kReviewColor, "Review Param Background", s.ReviewParamBackground, Colour(0));
    visit(kReviewColor, "Review Graph Text", s.ReviewGraphText, Colour(0));
    visit(kReviewColor, "Review Param Text", s.ReviewParamText, Colour(0));
    visit(kReviewColor, "Review Graph FHR1", s.ReviewGraphFHR1, Colour(0));
    visit(kReviewColor, "Review Graph FHR2", s.ReviewGraphFHR2, Colour(0));
    visit(kReviewColor, "Review Graph FECG", s.ReviewGraphFECG, Colour(0));
    visit(kReviewColor, "Review Graph FSpO2", s.ReviewGraphFSpO2, Colour(0));
    visit(kReviewColor, "Review Graph Normal FHR", s.ReviewGraphNormalFHR, Colour(0));
    visit(kReviewColor, "Review Graph HR", s.ReviewGraphHR, Colour(0));
    visit(kReviewColor, "Review Graph SpO2", s.ReviewGraphSpO2, Colour(0));
    visit(kReviewColor, "Review Graph NIBP", s.ReviewGraphNIBP, Colour(0));
    visit(kReviewColor, "Review Graph TEMP", s.ReviewGraphTEMP, Colour(0));
    visit(kReviewColor, "Review Graph UC", s.ReviewGraphUC, Colour(0));
    visit(kReviewColor, "Review Grid Outer", s.ReviewGridOuter, Colour(0));
    // As with the central styles, these have no range.
    visit(kReviewColor, "Review Grid Outer Style", s.ReviewGridOuterStyle, Int(0));
    visit(kReviewColor, "Review Grid Inner", s.ReviewGridInner, Colour(0));
    visit(kReviewColor, "Review Grid Inner Style", s.ReviewGridInnerStyle, Int(0));
    visit(kReviewColor, "Review Event", s.ReviewEvent, Colour(0));
    visit(kReviewColor, "Review Event Maker", s.ReviewEventMaker, Colour(0));
    visit(kReviewColor, "Review Event Stimulator", s.ReviewEventStimulator, Colour(0));
    // The last setting, so it is the last entry Save writes.
    visit(kReviewColor, "Review Event UCZeroing", s.ReviewEventUCZeroing, Colour(0));
}

} // namespace nrdata::config
