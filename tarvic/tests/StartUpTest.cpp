// The central station's start-up steps: the registration switches, the language, the data folder
// with its home fallback, the database file and its connection, the command line's own switches,
// and the crash dump.
#include "support/RecordingFaults.h"

#include "tarvic/app/CTarvicCommandLineInfo.h"
#include "tarvic/app/CTarvicIIApp.h"
#include "tarvic/app/ComRegistration.h"
#include "tarvic/app/CrashDump.h"
#include "tarvic/app/StartUpSteps.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "platform/core/Registry.h"
#include "platform/core/ResourceModule.h"
#include "platform/msg/MessageBoxService.h"
#include "testkit/BuildFolders.h"
#include "testkit/ChildProcess.h"
#include "testkit/OrdinaryUser.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    // Keeps a record of whether the variable was set, and to what, before overwriting it. The
    // third argument of setenv, 1, replaces any value already there.
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        setenv(name, value.c_str(), 1);
    }
    // The variable comes back as it was. If it existed, its old value is restored; if it did not,
    // it is removed, so a variable that was absent before the test is absent again afterwards.
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The pointer passed in is stored as it is, not copied, so the caller's string must outlive
    // the object; the tests pass string literals.
    const char* m_name;
    std::string m_old;
    // This flag separates "was not set" from any old value, including an empty one.
    bool m_had{false};
};

// Gives the path of a file that lies in the test program's own folder, such as the empty template
// database the database tests copy.
std::string BinFile(const std::string& name)
{
    return testkit::ProgramFolder() + "/" + name;
}

// A text value of the registry store, or "" when it is missing.
std::string RegistryText(const char* key, const char* name)
{
    // Keys are opened under HKEY_CLASSES_ROOT. A failed open returns "" straight away, so a
    // missing key and a missing value look the same to the caller.
    HKEY handle = nullptr;
    if (RegOpenKey(HKEY_CLASSES_ROOT, key, &handle) != ERROR_SUCCESS)
        return "";
    // The buffer starts zeroed and size carries its capacity in; a nullptr name reads the key's
    // default value.
    char value[256]{};
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG result = RegQueryValueEx(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    // The key is closed before the result is judged, so the handle is released whether the query
    // worked or not.
    RegCloseKey(handle);
    // Only a REG_SZ value counts as text; any other type, or a failed query, gives "".
    return result == ERROR_SUCCESS && type == REG_SZ ? value : "";
}

// ---- the registration switches ----------------------------------------------------------------

struct SwitchCase
{
    std::vector<std::string> arguments;
    tarvic::RegistrationSwitch expected;
};

TEST(StationStartUp, RegistrationSwitchesRegisterOrRemoveTheAppIdAndEndStartUp)
{
    using tarvic::RegistrationSwitch;
    // The cases expect the switch to match in any letter case, with either '/' or '-' in front,
    // and even after other arguments. A word after it, a different word, or no argument at all
    // gives None.
    const SwitchCase cases[] = {
        {{"/RegServer"}, RegistrationSwitch::Register},
        {{"-regserver"}, RegistrationSwitch::Register},
        {{"--ports", "1,2", "/REGSERVER"}, RegistrationSwitch::Register},
        {{"/UnregServer"}, RegistrationSwitch::Unregister},
        {{"-unregSERVER"}, RegistrationSwitch::Unregister},
        {{"/RegServer", "now"}, RegistrationSwitch::None},
        {{"/Register"}, RegistrationSwitch::None},
        {{}, RegistrationSwitch::None},
    };
    TempFolder config;
    // The registry values are not reset between cases, so an Unregister case checks the removal of
    // what the Register cases before it wrote.
    const ScopedEnv store("XDG_CONFIG_HOME", config.Dir());
    const std::string guidKey = std::string("AppID\\") + tarvic::kAppIdGuid;
    for (const SwitchCase& c : cases) {
        // Each case gets a new app, so no command line parsed in one case carries into the next.
        CTarvicIIApp app;
        app.SetCommandLineArguments(c.arguments);
        EXPECT_EQ(tarvic::FindRegistrationSwitch(app.m_lpCmdLine), c.expected) << app.m_lpCmdLine;
        // Either switch ends the program; without one start-up goes on.
        EXPECT_EQ(app.InitATL() != FALSE, c.expected == RegistrationSwitch::None) << app.m_lpCmdLine;
        // The AppID key counts as registered when its default value reads "TarvicII".
        const bool registered = RegistryText(guidKey.c_str(), nullptr) == "TarvicII";
        if (c.expected == RegistrationSwitch::Register) {
            EXPECT_TRUE(registered);
            // Registering also writes AppID\TarvicII.EXE, whose "AppID" value points back to the
            // GUID; after unregistering, that value reads as "".
            EXPECT_EQ(RegistryText("AppID\\TarvicII.EXE", "AppID"), tarvic::kAppIdGuid);
        }
        if (c.expected == RegistrationSwitch::Unregister) {
            EXPECT_FALSE(registered);
            EXPECT_EQ(RegistryText("AppID\\TarvicII.EXE", "AppID"), "");
        }
    }
}

// ---- the command line's own switches ----------------------------------------------------------

TEST(StationStartUp, PortsAndScreenshotSwitchesSetTheOptions)
{
    struct PortsCase
    {
        const char* text;
        bool valid;
        UINT monitor, viewer;
    };
    // Only two comma-separated numbers are accepted. One number, a trailing comma, letters, a
    // value of 70000, three fields or a negative value are all rejected.
    const PortsCase cases[] = {
        {"5000,5100", true, 5000, 5100}, {"0,0", true, 0, 0},   {"6000", false, 0, 0},
        {"6000,", false, 0, 0},          {"a,b", false, 0, 0},  {"70000,1", false, 0, 0},
        {"1,2,3", false, 0, 0},          {"-1,5", false, 0, 0},
    };
    for (const PortsCase& c : cases) {
        // The two ports start at zero, but they are compared only in the valid cases, so what a
        // rejected parse leaves in them is not checked.
        UINT monitor = 0, viewer = 0;
        EXPECT_EQ(tarvic::ParsePorts(c.text, monitor, viewer) != FALSE, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(monitor, c.monitor);
            EXPECT_EQ(viewer, c.viewer);
        }
    }

    CTarvicIIApp app;
    // Each of these switches takes the argument after it as its value. The parse writes the ports
    // and the screenshot path into the global Options(), not into info.
    app.SetCommandLineArguments({"--ports", "6001,6002", "--screenshot", "/tmp/station.png"});
    tarvic::CTarvicCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_FALSE(info.m_bInvalid);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_EQ(tarvic::Options().monitorPort, 6001u);
    EXPECT_EQ(tarvic::Options().viewerPort, 6002u);
    EXPECT_EQ(tarvic::Options().screenshotPath, "/tmp/station.png");
    // The global options go back to their defaults, so later tests do not inherit these ports and
    // path.
    tarvic::Options() = tarvic::StationOptions();

    // A switch without its value, or ports that do not parse, must mark the parse invalid.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--ports"}, std::vector<std::string>{"--ports", "x"},
          std::vector<std::string>{"--screenshot"}}) {
        app.SetCommandLineArguments(bad);
        tarvic::CTarvicCommandLineInfo rejected;
        app.ParseCommandLine(rejected);
        EXPECT_TRUE(rejected.m_bInvalid) << bad.front();
    }
    tarvic::Options() = tarvic::StationOptions();
}

// ---- language -----------------------------------------------------------------------------------

TEST(StationStartUp, LanguagesWithoutAModuleLeaveEnglishAndNumberThree)
{
    TempFolder programFolder;
    // None of these values finds a module in the empty program folder. Each one, including 3
    // itself, must end with Language set to 3 and the texts taken from the program's built-in
    // table.
    for (int language : {3, 0, 15, -1, 4}) {
        NyraConfig config;
        config.Language = language;
        EXPECT_EQ(tarvic::LoadLanguageResources(config, programFolder.Root()), nullptr) << language;
        EXPECT_EQ(config.Language, 3) << language;
        // The resource handle still equals the instance handle, which shows that no module was
        // made current.
        EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
        EXPECT_EQ(tarvic::LoadText(tarvic::IDS_EXIT_PROGRAM), "Exit Program?");
        EXPECT_EQ(tarvic::LoadText(tarvic::IDS_MAIN_TITLE), "Tarvic II");
    }
}

TEST(StationStartUp, ALanguageModuleBesideTheProgramGivesItsTexts)
{
    TempFolder programFolder;
    const fs::path module = fs::path(testkit::TestModuleFolder("tarvic")) / "LANG_GER.so";
    ASSERT_TRUE(fs::exists(module)) << module;
    // The module is copied into the folder that is passed as the program folder, because that is
    // where LoadLanguageResources looks.
    fs::copy_file(module, programFolder / "LANG_GER.so");
    NyraConfig config;
    config.Language = 5; // German
    HINSTANCE loaded = tarvic::LoadLanguageResources(config, programFolder.Root());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(config.Language, 5);
    // The loaded module becomes the current resource handle, so LoadText reads its table first.
    EXPECT_EQ(AfxGetResourceHandle(), loaded);
    EXPECT_EQ(tarvic::LoadText(tarvic::IDS_EXIT_PROGRAM), "Programm beenden?");
    EXPECT_EQ(tarvic::LoadText(tarvic::IDS_MAIN_TITLE), "Zentrale Überwachung");
    // What the module lacks still comes from the program's own table.
    EXPECT_EQ(tarvic::LoadText(tarvic::IDS_DATABASE_NOT_FOUND),
              "Database is not Found !! \nCheck Database path...");
    AfxSetResourceHandle(nullptr);
}

// ---- data folder and database -------------------------------------------------------------------

TEST(StationStartUp, AMissingDataFolderIsCreatedAndAnUncreatableOneFallsBackToTheHomeFolder)
{
    TempFolder home, program;
    // HOME points at a temporary folder, so the fallback folder is made inside it and not in the
    // real home.
    const ScopedEnv homeEnv("HOME", home.Dir());
    const CString ini = program.Path("TarvicII.ini");

    NyraConfig config;
    config.DataPath = program.Path("Ward/Data");
    // A path that can be created is made, with its parents, and returned unchanged.
    EXPECT_EQ(tarvic::PrepareDataFolder(config, ini), program.Path("Ward/Data"));
    EXPECT_TRUE(fs::is_directory(program / "Ward/Data"));
    EXPECT_FALSE(program.Exists("TarvicII.ini")); // nothing to store

    // Folders cannot be made under /proc, so this path fails to be created and the home fallback
    // is taken.
    config.DataPath = "/proc/tarvic-no-such-folder/Data";
    const CString fallback = tarvic::PrepareDataFolder(config, ini);
    EXPECT_EQ(fallback, home.Path("Data"));
    // The fallback is written back into the config, and into the ini file, where a fresh
    // NyraConfig reads it again.
    EXPECT_EQ(config.DataPath, home.Path("Data"));
    EXPECT_TRUE(fs::is_directory(home / "Data"));
    NyraConfig stored;
    ASSERT_TRUE(stored.Open(ini));
    EXPECT_EQ(stored.DataPath, home.Path("Data"));
}

TEST(StationStartUp, TheEmptyDatabaseIsCopiedInButNeverOverAnExistingOne)
{
    TempFolder program, data, existing;
    // The template database in the program folder is the source that PrepareDatabaseFile copies
    // from.
    fs::copy_file(BinFile("TarvicII.mdb"), program / "TarvicII.mdb");
    tarvic::PrepareDatabaseFile(data.Root(), program.Root());
    // Equal file sizes show that the whole file was copied into the empty data folder.
    // ConnectDatabase returns 1 when the connection opens.
    EXPECT_EQ(fs::file_size(data / "TarvicII.mdb"), fs::file_size(program / "TarvicII.mdb"));
    KTAdo database;
    EXPECT_EQ(tarvic::ConnectDatabase(database, data.Root()), 1);
    database.Disconnect();

    // The data folder already holds a file here, so unchanged text afterwards proves the copy was
    // skipped.
    existing.Write("TarvicII.mdb", "the ward's own database");
    tarvic::PrepareDatabaseFile(existing.Root(), program.Root());
    EXPECT_EQ(existing.Read("TarvicII.mdb"), "the ward's own database");
}

TEST(StationStartUp, WithoutADatabaseTheStationNamesTheCauseAndRunsOn)
{
    // Each folder gives one cause of failure: missing has no file, unreadable has a text file,
    // held has a real database that another connection locks.
    TempFolder program, missing, unreadable, held;
    fs::copy_file(BinFile("TarvicII.mdb"), program / "TarvicII.mdb");
    unreadable.Write("TarvicII.mdb", "the ward's notes, not a database");
    tarvic::PrepareDatabaseFile(held.Root(), program.Root());
    // Another program keeps the whole file to itself.
    KTAdo other;
    ASSERT_EQ(other.ConnectDB(held.Path("TarvicII.mdb"), tarvic::kDatabasePassword), 1);
    // In SQLite's EXCLUSIVE locking mode, a lock that has been taken is kept. The write inside the
    // open transaction takes the write lock, and it stays until Disconnect.
    ASSERT_EQ(other.ExecuteSQL("PRAGMA locking_mode=EXCLUSIVE"), 1);
    ASSERT_EQ(other.BeginTrans(), 1);
    ASSERT_EQ(other.ExecuteSQL("DELETE FROM TBLUser WHERE M_ID='none'"), 1);

    const TempFolder logFolder;
    // The run log is sent to a file of this test, so its lines can be searched.
    const stationtest::RunLogHere log(logFolder / "run.log");
    struct Case
    {
        const TempFolder& data;
        std::string text;
    };
    const Case cases[] = {
        {missing, "Database is not Found !! \nCheck Database path..."},
        {unreadable, "The database cannot be read:\n" + unreadable / "TarvicII.mdb" +
                         "\n\nPlease ask the IT staff to check the file."},
        {held, "The database is in use by another program:\n" + held / "TarvicII.mdb" +
                   "\n\nPlease try again in a moment."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The record of message boxes is reset, so TakeShownMessageBoxes returns only the boxes
        // this case showed.
        platform::msg::ResetMessageBoxScript();
        KTAdo database;
        const auto start = std::chrono::steady_clock::now();
        // A failed connection returns 0, and start-up continues instead of ending.
        EXPECT_EQ(tarvic::ConnectDatabase(database, c.data.Root()), 0);
        // Another program's lock holds start-up up no more than a moment.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(database.IsConnected());
        const auto shown = platform::msg::TakeShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text.c_str());
        EXPECT_EQ(shown[0].caption, "Tarvic II");
        EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONERROR));
        // Every cause writes the same log line: the file's path followed by "COM ERROR".
        EXPECT_NE(log.Text().find("[ DATABASE ] Database not opened - " + c.data / "TarvicII.mdb" + ": COM ERROR"),
                  std::string::npos)
            << log.Text();
    }
    // Once the other program lets go, the database opens, and the run log says so.
    other.Disconnect();
    KTAdo database;
    // With the lock released, the same folder connects and shows no box.
    EXPECT_EQ(tarvic::ConnectDatabase(database, held.Root()), 1);
    EXPECT_TRUE(platform::msg::TakeShownMessageBoxes().empty());
    EXPECT_NE(log.Text().find("[ DATABASE ] Database opened - " + held / "TarvicII.mdb"), std::string::npos)
        << log.Text();
}

TEST(StationStartUp, AReadOnlyDataFolderIsNamedAsWhatKeepsTheDatabaseFromWriting)
{
    TempFolder program, station;
    fs::copy_file(BinFile("TarvicII.mdb"), program / "TarvicII.mdb");
    station.MakeDir("Data");
    station.MakeDir("Log");
    const std::string data = station / "Data";
    // The template database is copied into Data while the folder is still writable.
    tarvic::PrepareDatabaseFile(data.c_str(), program.Root());
    // The database itself stays writable; its folder does not.
    testkit::AsOrdinaryUser(station.Dir(), [&] {
        const stationtest::RunLogHere log(station / "Log/run.log");
        // With 0500 the owner can read and enter the folder but cannot create files in it.
        chmod(data.c_str(), 0500);
        platform::msg::ResetMessageBoxScript();
        KTAdo database;
        const int connected = tarvic::ConnectDatabase(database, data.c_str());
        const auto shown = platform::msg::TakeShownMessageBoxes();
        // The permissions are restored straight after the attempt, before any check, so the
        // temporary folder can still be removed if a check fails.
        chmod(data.c_str(), 0700);
        const std::string expected = "The database cannot be written. Its folder is read-only, so the database "
                                     "cannot keep its working files there:\n" +
                                     data + "\n\nPlease ask the IT staff to make the folder writable.";
        // The check passes only when the connection failed and exactly one box showed the expected
        // text.
        if (connected == 0 && shown.size() == 1 && shown[0].text == expected.c_str())
            return 0;
        // The lambda reports only 0 or 1, so the details of a failure are printed to stderr.
        std::fprintf(stderr, "failed as an ordinary user: connected %d, %zu boxes\n", connected, shown.size());
        for (const auto& box : shown)
            std::fprintf(stderr, "box: %s\n", box.text.GetString());
        return 1;
    });
}

// ---- crash dumps --------------------------------------------------------------------------------

const int s_crash = testkit::RunChildRole("station-crash", [](const std::string& folder) {
    // A core-size limit of 0 stops the abort from writing a core file; only the filter's dump
    // should appear.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The filter is installed with the folder the parent passed in, and then abort ends the
    // process.
    tarvic::InstallCrashDumpFilter(folder.c_str());
    std::abort();
    return 0;
});

TEST(StationStartUp, ACrashLeavesADumpInTheMemoryDumpFolder)
{
    TempFolder program;
    const pid_t child = testkit::StartChild("station-crash", program.Dir());
    ASSERT_GT(child, 0);
    const int status = testkit::WaitForChild(child);
    // The dump is written, but the child still dies by the signal rather than exiting normally.
    EXPECT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> dumps;
    for (const auto& entry : fs::directory_iterator(program / tarvic::kDumpFolderName))
        dumps.push_back(entry.path().filename().string());
    // Exactly one file must appear in the dump folder under the program folder.
    ASSERT_EQ(dumps.size(), 1u);
    // yyyymmdd_hhmmss.dmp
    EXPECT_EQ(dumps[0].size(), 19u);
    // The underscore sits at index 8, right after the date, and ".dmp" starts at index 15, after
    // the six time digits.
    EXPECT_EQ(dumps[0].substr(8, 1), "_");
    EXPECT_EQ(dumps[0].substr(15), ".dmp");
}

} // namespace
