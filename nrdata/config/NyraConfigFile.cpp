// NyraConfig: reading and writing the ini file, section by section in the order of the table
// of settings.
#include "nrdata/config/NyraConfig.h"

#include "ktutil/KTGF.h"
#include "ktutil/KTIni.h"
#include "nrdata/config/NyraConfigSettings.h"

#include <vector>

using namespace nrdata::config;

namespace {

// Reads each setting, a missing key giving its fallback.
struct ReadSettings
{
    KTIni& ini;
    CString dataFolder;
    void operator()(const char* section, const char* key, int& member, IntDefault def) const
    {
        member = ini.ReadInt(section, key, def.missing);
        if (member < def.lowest || member > def.highest)
            member = def.value;
    }
    void operator()(const char* section, const char* key, CString& member, TextDefault def) const
    {
        const char* fallback = "";
        switch (def.kind) {
        case TextDefault::DataFolder: fallback = dataFolder; break;
        case TextDefault::Literal: fallback = def.text; break;
        case TextDefault::Empty: break;
        }
        member = ini.ReadString(section, key, fallback);
    }
};

// Each setting as the file holds it, integers as decimal text, in file order.
struct CollectEntries
{
    std::vector<KTIni::Entry>& entries;
    void operator()(const char* section, const char* key, const int& member, IntDefault) const
    {
        entries.push_back({ section, key, FormatString("%d", member) });
    }
    void operator()(const char* section, const char* key, const CString& member, TextDefault) const
    {
        entries.push_back({ section, key, member });
    }
};

std::vector<KTIni::Entry> EntriesOf(const NyraSettings& settings)
{
    std::vector<KTIni::Entry> entries;
    ForEachSetting(settings, CollectEntries { entries });
    return entries;
}

// Whether every text setting can be written and read back as it is (KTIni::IsWritableValue).
struct AllTextsWritable
{
    bool writable { true };
    void operator()(const char*, const char*, const int&, IntDefault) {}
    void operator()(const char*, const char*, const CString& member, TextDefault)
    {
        writable = writable && KTIni::IsWritableValue(member);
    }
};

} // namespace

int NyraConfig::Open()
{
    return Open(GetDefaultIniPath());
}

int NyraConfig::Open(const char* path)
{
    if (path == nullptr || !KTGF::IsFile(path))
        return 0;
    KTIni ini(path);
    const CString dataFolder = GetDefaultDataPath();
    ForEachSetting(static_cast<NyraSettings&>(*this), ReadSettings { ini, dataFolder });
    // A data folder that is gone (another machine's path, a removed drive) falls back to the
    // "Data" folder beside the program; it is created where it is used, not here.
    if (!KTGF::IsExist(DataPath))
        DataPath = dataFolder;
    RememberStored(path);
    return 1;
}

int NyraConfig::Save()
{
    return Save(GetDefaultIniPath());
}

int NyraConfig::Save(const char* path)
{
    if (path == nullptr)
        return 0;
    // A text with a line break would come back as other settings of its own: such settings
    // are refused whole, before the file is touched, so the file never holds half of them.
    AllTextsWritable check;
    ForEachSetting(static_cast<const NyraSettings&>(*this), check);
    if (!check.writable)
        return 0;
    if (!KTGF::IsFile(path) && KTGF::CreateFileA(path, FALSE, FALSE) < 0)
        return 0;
    std::vector<KTIni::Entry> entries = EntriesOf(*this);
    // A setting this object did not change is the file's business: the other program may have
    // saved it since. It is written only where the file lacks it.
    if (m_stored && m_storedPath == path) {
        const std::vector<KTIni::Entry> stored = EntriesOf(*m_stored);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].onlyWhenMissing = entries[i].value == stored[i].value;
    }
    KTIni ini(path);
    if (!ini.WriteEntries(entries))
        return 0;
    RememberStored(path);
    return 1;
}

void NyraConfig::RememberStored(const char* path)
{
    m_stored = static_cast<const NyraSettings&>(*this);
    m_storedPath = path;
}
