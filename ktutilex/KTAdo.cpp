// KTAdo: the database access class of the system, over the SQLite objects of ado/.
#include "ktutilex/KTAdo.h"

#include "ktutilex/ado/ConnectionText.h"
#include "ktutilex/ado/DatabaseFile.h"

#include <cmath>
#include <limits>

namespace {

// Throwing a _com_error lets each method's own catch record a missing object through Error, like
// any other failure.
[[noreturn]] void ThrowNullPointer()
{
    throw _com_error(E_POINTER, "There is no object to use.", "KTAdo");
}

} // namespace

// ---- lifetime -------------------------------------------------------------------------------

KTAdo::KTAdo() = default;

// The connection, command and record set are shared with the other object, not duplicated.
// use_count therefore shows how many objects hold each, and Disconnect, CloseRecordset and
// CloseCommand close only for the last holder.
KTAdo::KTAdo(const KTAdo& other)
    : m_pConnection(other.m_pConnection),
      m_pCommand(other.m_pCommand),
      m_pRecordset(other.m_pRecordset),
      m_strLastError(other.m_strLastError),
      m_lastFault(other.m_lastFault),
      m_busyTimeoutMs(other.m_busyTimeoutMs),
      m_logSetAside(other.m_logSetAside)
{
}

// The same sharing as the copy constructor. The objects held before are dropped by the assignments
// without going through Disconnect.
KTAdo& KTAdo::operator=(const KTAdo& other)
{
    m_pConnection = other.m_pConnection;
    m_pCommand = other.m_pCommand;
    m_pRecordset = other.m_pRecordset;
    m_strLastError = other.m_strLastError;
    m_lastFault = other.m_lastFault;
    m_busyTimeoutMs = other.m_busyTimeoutMs;
    m_logSetAside = other.m_logSetAside;
    return *this;
}

KTAdo::~KTAdo()
{
    // Closing never reaches the caller of a destructor.
    try {
        Disconnect();
    } catch (...) {
    }
    // The resets also cover a Disconnect that threw partway and left pointers set.
    m_pRecordset.reset();
    m_pCommand.reset();
    m_pConnection.reset();
}

// Each accessor throws instead of handing out a reference to nothing, so a caller inside a try
// records the error and returns 0.
AdoRecordset& KTAdo::Recordset()
{
    if (!m_pRecordset)
        ThrowNullPointer();
    return *m_pRecordset;
}

AdoConnection& KTAdo::Connection()
{
    if (!m_pConnection)
        ThrowNullPointer();
    return *m_pConnection;
}

AdoCommand& KTAdo::Command()
{
    if (!m_pCommand)
        ThrowNullPointer();
    return *m_pCommand;
}

void KTAdo::Error(_com_error& error)
{
    // The text has the lines "COM ERROR", then Code as eight zero-padded hex digits, its meaning
    // without trailing line breaks, Source, and Description, the last without a line feed.
    m_lastFault = error.Fault();
    m_strLastError = "COM ERROR\n";
    m_strLastError.AppendFormat("\tCode = %08lx\n", static_cast<unsigned long>(static_cast<std::uint32_t>(error.Error())));
    CString meaning = error.ErrorMessage();
    meaning.TrimRight("\r\n");
    m_strLastError.AppendFormat("\tCode meaning = %s\n", meaning.GetString());
    m_strLastError.AppendFormat("\tSource = %s\n", error.Source().GetString());
    m_strLastError.AppendFormat("\tDescription = %s", error.Description().GetString());
}

// ---- connection -----------------------------------------------------------------------------

CString KTAdo::JetConnectionString(const char* path, const char* password)
{
    return ktado::BuildJetConnectionString(path, password);
}

CString KTAdo::EscapeString(const char* text)
{
    // A null text gives empty text. Each single quote is doubled, so it's becomes it''s for use
    // inside a quoted SQL literal.
    CString escaped = text ? text : "";
    escaped.Replace("'", "''");
    return escaped;
}

int KTAdo::ConnectDB(const char* connectionText)
{
    // The earlier connection, record set and command are given up first, so a failed connect
    // leaves this object disconnected.
    Disconnect();
    // Reset first so that a value from an earlier connection does not survive this call. After
    // Open, whether it worked or failed, the value is read from the new connection.
    m_logSetAside = ktado::LogSetAside();
    try {
        m_pConnection = std::make_shared<AdoConnection>();
        m_pConnection->Open(connectionText, m_busyTimeoutMs);
        m_logSetAside = m_pConnection->GetLogSetAside();
        // The keep-file-image setting chosen before connecting is applied to each connection that
        // ConnectDB opens.
        m_pConnection->KeepFileImage(m_keepFileImage);
        return 1;
    } catch (_com_error& error) {
        m_logSetAside = m_pConnection->GetLogSetAside();
        Error(error);
        Disconnect();
        return 0;
    }
}

// The path and password are turned into connection text and then take the same steps.
int KTAdo::ConnectDB(const char* path, const char* password)
{
    return ConnectDB(JetConnectionString(path, password));
}

int KTAdo::ConnectAsItLies(const char* path, const char* password)
{
    Disconnect();
    try {
        m_pConnection = std::make_shared<AdoConnection>();
        // Opens without the busy timeout and without the file-image setting that ConnectDB
        // applies.
        m_pConnection->OpenAsItLies(path, password);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        Disconnect();
        return 0;
    }
}

void KTAdo::Disconnect()
{
    CloseRecordset();
    CloseCommand();
    if (m_pConnection) {
        // A copy of this object (or a record set it handed out) may still use the connection:
        // the last holder closes it.
        if (m_pConnection.use_count() == 1 && m_pConnection->GetState() == adStateOpen)
            m_pConnection->Close();
        m_pConnection.reset();
    }
}

int KTAdo::IsConnected()
{
    if (!m_pConnection)
        return 0;
    return m_pConnection->GetState() == adStateOpen ? 1 : 0;
}

int KTAdo::SetBusyTimeout(int ms)
{
    // The timeout is stored even without a connection, so the next ConnectDB opens with it. The
    // result only tells whether an open connection took it now.
    m_busyTimeoutMs = ms;
    if (!IsConnected())
        return 0;
    m_pConnection->SetBusyTimeout(ms);
    return 1;
}

CString KTAdo::FileInTheWayOfWrites()
{
    // Without an open connection these queries give an empty or default value instead of throwing.
    return IsConnected() ? m_pConnection->FileInTheWayOfWrites() : CString();
}

CString KTAdo::FileInTheWayOfWrites(const char* path)
{
    return AdoConnection::ReadOnlyFileOf(path ? path : "");
}

CString KTAdo::GetDataSource() const
{
    return m_pConnection && m_pConnection->GetState() == adStateOpen ? m_pConnection->GetDataSource() : CString();
}

DatabasePlaceCheck KTAdo::CheckFilePlace()
{
    return IsConnected() ? m_pConnection->CheckPlace() : DatabasePlaceCheck();
}

void KTAdo::KeepFileImage(BOOL keep)
{
    m_keepFileImage = keep != FALSE;
    // The setting is kept and, when a connection is open, applied to it at once.
    if (IsConnected())
        m_pConnection->KeepFileImage(m_keepFileImage);
}

std::pair<dev_t, ino_t> KTAdo::GetFileIdentity() const
{
    // {0, 0} is what comes back when no connection is open.
    return m_pConnection && m_pConnection->GetState() == adStateOpen ? m_pConnection->FileIdentity()
                                                                     : std::pair<dev_t, ino_t>{0, 0};
}

DatabaseCompanions KTAdo::CheckCompanions() const
{
    return m_pConnection && m_pConnection->GetState() == adStateOpen ? m_pConnection->CheckCompanions()
                                                                     : DatabaseCompanions();
}

BOOL KTAdo::HoldsFileImage() const
{
    return m_pConnection && m_pConnection->GetState() == adStateOpen && m_pConnection->HoldsFileImage() ? TRUE : FALSE;
}

BOOL KTAdo::IsOpenedReadOnly() const
{
    return m_pConnection && m_pConnection->GetState() == adStateOpen && m_pConnection->OpenedReadOnly() ? TRUE : FALSE;
}

DatabaseCheck KTAdo::QuickCheck(int limitMs, const std::atomic<bool>* stop)
{
    // An object that is not connected gives NotFinished with a reason text.
    if (!IsConnected())
        return DatabaseCheck{DatabaseSoundness::NotFinished, "not connected"};
    return m_pConnection->QuickCheck(limitMs, stop);
}

int KTAdo::EmptyLogIntoFile()
{
    try {
        Connection().EmptyLogIntoFile();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

BOOL KTAdo::BeginsAsADatabase(const char* path)
{
    // A null path is checked as empty text.
    return ktado::BeginsAsADatabase(path ? path : "") ? TRUE : FALSE;
}

int KTAdo::CopyDatabaseTo(const char* target)
{
    try {
        Connection().CopyTo(target);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

// ---- record sets ----------------------------------------------------------------------------

int KTAdo::OpenRecordset(const char* sql, CursorTypeEnum cursor, LockTypeEnum lock)
{
    try {
        // The old record set is closed before the new one is made, even if opening then fails. The
        // new object exists before the connection check, so a missing connection leaves an
        // unopened record set behind, which IsRecordsetOpened reports as 0.
        CloseRecordset();
        m_pRecordset = std::make_shared<AdoRecordset>();
        // The record set runs on this object's own connection, so a transaction covers it.
        if (!m_pConnection)
            ThrowNullPointer();
        m_pRecordset->Open(m_pConnection, sql, cursor, lock, adCmdText);
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
    // The result comes from the record set's state, so an Open that returns without throwing but
    // leaves the set closed still gives 0.
    return IsRecordsetOpened();
}

int KTAdo::OpenTable(const char* table, CursorTypeEnum cursor, LockTypeEnum lock)
{
    try {
        CloseRecordset();
        m_pRecordset = std::make_shared<AdoRecordset>();
        if (!m_pConnection)
            ThrowNullPointer();
        m_pRecordset->Open(m_pConnection, table, cursor, lock, adCmdTable);
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
    return IsRecordsetOpened();
}

int KTAdo::OpenSchema()
{
    try {
        CloseRecordset();
        // The connection hands out a record set of its tables; Connection() throws when there is
        // no connection.
        m_pRecordset = Connection().OpenSchemaTables("TABLE");
        return m_pRecordset && m_pRecordset->GetState() == adStateOpen ? 1 : 0;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

void KTAdo::CloseRecordset()
{
    if (!m_pRecordset)
        return;
    // The record set is closed only when no copy of this object still holds it; otherwise only
    // this object's reference is dropped.
    if (m_pRecordset.use_count() == 1 && m_pRecordset->GetState() == adStateOpen)
        m_pRecordset->Close();
    m_pRecordset.reset();
}

int KTAdo::IsRecordsetOpened()
{
    if (!m_pRecordset)
        return 0;
    return m_pRecordset->GetState() == adStateOpen ? 1 : 0;
}

int KTAdo::IsBOF()
{
    // True is -1 and false is 0, so callers test for non-zero. With no record set, Recordset()
    // throws the null-pointer error to the caller.
    return Recordset().IsBOF() ? -1 : 0;
}

int KTAdo::IsEOF()
{
    return Recordset().IsEOF() ? -1 : 0;
}

// ---- statements and commands ----------------------------------------------------------------

int KTAdo::ExecuteSQL(const char* sql)
{
    try {
        Connection().Execute(sql);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::CreateCommand()
{
    CloseCommand();
    try {
        if (!m_pConnection)
            ThrowNullPointer();
        m_pCommand = std::make_shared<AdoCommand>();
        m_pCommand->SetActiveConnection(m_pConnection);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        CloseCommand();
        return 0;
    }
}

void KTAdo::CloseCommand()
{
    if (!m_pCommand)
        return;
    // Parameters are cleared only by the last holder, so a copy's command keeps its parameters.
    if (m_pCommand.use_count() == 1)
        ClearParam();
    m_pCommand.reset();
}

int KTAdo::ExecuteStoreProc(const char* name)
{
    try {
        Command().SetCommandText(name ? name : "");
        // Command() has already thrown when there is no command, so m_pCommand is set here.
        _RecordsetPtr rows = m_pCommand->Execute(adCmdStoredProc);
        // A procedure that returns rows replaces the current record set; one that returns none
        // leaves it as it was.
        if (rows) {
            CloseRecordset();
            m_pRecordset = rows;
        }
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

// With three parameters the loop deletes the items at 2, 1 and 0.
void KTAdo::ClearParam()
{
    if (!m_pCommand)
        return;
    // From the end, so that no parameter is skipped while the collection shrinks.
    for (long count = m_pCommand->GetParameterCount(); count > 0; --count)
        m_pCommand->Delete(_variant_t(count - 1));
}

long KTAdo::GetParamCount()
{
    // Without a command the count is 0.
    return m_pCommand ? m_pCommand->GetParameterCount() : 0;
}

int KTAdo::AppendParam(const char* name, DataTypeEnum type, ParameterDirectionEnum direction, long size,
                       _variant_t& value)
{
    try {
        // A null name is passed as empty text; the type, direction, size and value go in as given.
        Command().Append(AdoParameter { name ? name : "", type, direction, size, value });
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::GetParamValue(_variant_t index, _variant_t& value)
{
    // Cleared first, so a failed read leaves no earlier value in the caller's variant.
    value.Clear();
    try {
        value = Command().Item(index).value;
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::IsOupputParam(_variant_t index)
{
    try {
        const ParameterDirectionEnum direction = Command().Item(index).direction;
        // Input-output parameters count as output too. A failed look-up gives 0, the same as an
        // input parameter, with the error recorded.
        return direction == adParamOutput || direction == adParamInputOutput ? 1 : 0;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

// ---- transactions ---------------------------------------------------------------------------

int KTAdo::BeginTrans()
{
    try {
        // The transaction belongs to the shared connection, so work done through a copy of this
        // object falls inside it too.
        Connection().BeginTrans();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::CommitTrans()
{
    try {
        Connection().CommitTrans();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::Rollback()
{
    try {
        Connection().RollbackTrans();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

// ---- cursor ---------------------------------------------------------------------------------

int KTAdo::MoveFirst()
{
    // An empty record set has no first row: nothing to do. (A cursor that was moved before the
    // first row of a non-empty set does move back onto it.)
    if (IsBOF() && IsEOF())
        return 1;
    // Reaching here means the set has rows, so the move lands on the first of them.
    try {
        m_pRecordset->MoveFirst();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::MovePrevious()
{
    // At BOF there is no earlier row: 0 comes back without error text, unlike a failed move.
    if (IsBOF())
        return 0;
    try {
        m_pRecordset->MovePrevious();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::MoveNext()
{
    // At EOF nothing moves and 0 comes back without touching the error text; GetRecordCount stops
    // on this.
    if (IsEOF())
        return 0;
    try {
        m_pRecordset->MoveNext();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::MoveLast()
{
    // Only EOF is checked, so from BOF in a non-empty set MoveLast still moves.
    if (IsEOF())
        return 0;
    try {
        m_pRecordset->MoveLast();
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

long KTAdo::GetRecordCount()
{
    // Counts the steps from the first row to EOF. With 3 rows, MoveNext succeeds from row 1 to 2,
    // from 2 to 3 and from 3 to EOF, then gives 0 at EOF, so the count is 3. An empty set passes
    // MoveFirst and gives 0. The cursor is left on the first row, so the earlier position is lost.
    if (!MoveFirst())
        return -1;
    long count = 0;
    while (MoveNext())
        ++count;
    MoveFirst();
    return count;
}

// ---- rows and fields ------------------------------------------------------------------------

long KTAdo::GetFieldCount()
{
    try {
        // Without a record set the error is recorded and 0 comes back, the same result as a set
        // with no fields.
        return Recordset().GetFieldCount();
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

long KTAdo::GetFieldList(_variant_t& names)
{
    // Cleared first, so a result of 0 leaves names empty, whether there are no fields or the read
    // failed.
    names.Clear();
    try {
        const long count = Recordset().GetFieldCount();
        if (count == 0)
            return 0;
        std::vector<_variant_t> list;
        list.reserve(count);
        for (long i = 0; i < count; ++i)
            list.emplace_back(m_pRecordset->GetFieldName(i));
        names.SetArray(std::move(list));
        return count;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

long KTAdo::GetFieldList(CStringArray& names)
{
    names.RemoveAll();
    _variant_t list;
    const long count = GetFieldList(list);
    for (const _variant_t& name : list.GetArray())
        names.Add(name.GetText());
    // On failure names stays empty and the count is 0.
    return count;
}

int KTAdo::GetRowValue(_variant_t& values)
{
    values.Clear();
    try {
        AdoRecordset& recordset = Recordset();
        // A cursor before the first row or after the last has no current row: 0 comes back with
        // values empty and no error text.
        if (recordset.IsEOF() || recordset.IsBOF())
            return 0;
        const long count = recordset.GetFieldCount();
        std::vector<_variant_t> row;
        row.reserve(count);
        for (long i = 0; i < count; ++i)
            row.push_back(recordset.GetValue(_variant_t(i)));
        values.SetArray(std::move(row));
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::GetFieldValue(_variant_t index, _variant_t& value)
{
    value.Clear();
    try {
        value = Recordset().GetValue(index);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        value.Clear();
        return 0;
    }
}

namespace {

// How a conversion failure names the field: by its name, or by its position.
CString DescribeFieldIndex(const _variant_t& index)
{
    // A text index is a field name, as in "Field Rate". An index that converts to a whole number
    // is a position, as in "The field at position 2". Anything else falls back to "The field".
    if (index.vt == VT_BSTR)
        return FormatString("Field %s", index.GetText().GetString());
    _variant_t position = index;
    long number = 0;
    if (KTAdo::VariantToInteger(position, number))
        return FormatString("The field at position %ld", number);
    return CString("The field");
}

const char* DescribeValueKind(const _variant_t& value)
{
    switch (value.vt) {
    case VT_BSTR: return "text";
    case VT_DATE: return "a date";
    case VT_NULL: return "no value";
    case VT_EMPTY: return "nothing";
    // Every other type, booleans included, is described as a number.
    default: return "a number";
    }
}

} // namespace

int KTAdo::ConversionFailed(const _variant_t& index, const _variant_t& field, const char* wanted)
{
    // For example, text in field 2 read as a whole number gives "The field at position 2 holds
    // text, which cannot be read as a whole number."
    _com_error error(DB_E_CANTCONVERTVALUE,
                     FormatString("%s holds %s, which cannot be read as %s.", DescribeFieldIndex(index).GetString(),
                                  DescribeValueKind(field), wanted),
                     "KTAdo");
    Error(error);
    // Always 0, so callers can return its result directly.
    return 0;
}

int KTAdo::GetFieldValue(_variant_t index, CString& value)
{
    _variant_t field;
    const int read = GetFieldValue(index, field);
    // NULL converts to empty text with success. After a failed read the cleared value fails here,
    // and 0 comes back without replacing the read's error text.
    if (VariantToString(field, value))
        return 1;
    // A failed read has left its own error text.
    return read ? ConversionFailed(index, field, "text") : 0;
}

int KTAdo::GetFieldValue(_variant_t index, long& value)
{
    _variant_t field;
    const int read = GetFieldValue(index, field);
    if (VariantToInteger(field, value))
        return 1;
    // Fractions are truncated and booleans give -1 or 0, through VariantToInteger; text and dates
    // fail.
    return read ? ConversionFailed(index, field, "a whole number") : 0;
}

int KTAdo::GetFieldValue(_variant_t index, int& value)
{
    long wide = 0;
    const int result = GetFieldValue(index, wide);
    // The long came through VariantToInteger, which refuses numbers outside the LONG range.
    value = static_cast<int>(wide);
    return result;
}

int KTAdo::GetFieldValue(_variant_t index, float& value)
{
    _variant_t field;
    const int read = GetFieldValue(index, field);
    double number = 0;
    // A NULL field reads as 0 with success.
    if (!VariantToDecimal(field, number))
        return read ? ConversionFailed(index, field, "a number") : 0;
    value = static_cast<float>(number);
    return 1;
}

int KTAdo::GetFieldValue(_variant_t index, double& value)
{
    _variant_t field;
    const int read = GetFieldValue(index, field);
    if (VariantToDecimal(field, value))
        return 1;
    return read ? ConversionFailed(index, field, "a number") : 0;
}

int KTAdo::GetFieldValue(_variant_t index, COleDateTime& value)
{
    _variant_t field;
    const int read = GetFieldValue(index, field);
    // Only a date variant is accepted. Anything else, NULL included, leaves a null date and fails
    // with the error text.
    if (field.vt != VT_DATE) {
        value.SetStatus(COleDateTime::null);
        return read ? ConversionFailed(index, field, "a date") : 0;
    }
    value = COleDateTime(field.date);
    return 1;
}

int KTAdo::AddNew(const _variant_t& fields, const _variant_t& values)
{
    try {
        Recordset().AddNew(fields, values);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::Update(const _variant_t& fields, const _variant_t& values)
{
    try {
        Recordset().Update(fields, values);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::Delete(AffectEnum affect)
{
    try {
        Recordset().Delete(affect);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::SetRowValue(_variant_t& values)
{
    // Takes the current record set's field list as the names, so values must come in field order,
    // as GetRowValue gives them. A new row is added; the current one is not changed.
    _variant_t names;
    GetFieldList(names);
    return AddNew(names, values);
}

int KTAdo::SetFieldValue(_variant_t index, _variant_t value)
{
    try {
        Recordset().SetValue(index, value);
        return 1;
    } catch (_com_error& error) {
        Error(error);
        return 0;
    }
}

int KTAdo::SetFieldValue(_variant_t index, const CString& value)
{
    return SetFieldValue(std::move(index), _variant_t(value));
}

int KTAdo::SetFieldValue(_variant_t index, const char* value)
{
    return SetFieldValue(std::move(index), _variant_t(value));
}

int KTAdo::SetFieldValue(_variant_t index, long value)
{
    return SetFieldValue(std::move(index), _variant_t(value));
}

int KTAdo::SetFieldValue(_variant_t index, int value)
{
    return SetFieldValue(std::move(index), _variant_t(value));
}

int KTAdo::SetFieldValue(_variant_t index, float value)
{
    return SetFieldValue(std::move(index), _variant_t(value));
}

int KTAdo::SetFieldValue(_variant_t index, double value)
{
    return SetFieldValue(std::move(index), _variant_t(value));
}

int KTAdo::SetFieldValue(_variant_t index, const COleDateTime& value)
{
    // A date without a value is stored as NULL, so that it reads back as a null date and not as
    // whatever day count the object happens to hold.
    if (value.GetStatus() == COleDateTime::null)
        return SetFieldValue(std::move(index), _variant_t::Null());
    // A date with a value is stored as its day count, a double, not as a date variant.
    return SetFieldValue(std::move(index), _variant_t(value.m_dt, VT_R8));
}

// ---- conversions ----------------------------------------------------------------------------

int KTAdo::VariantToDecimal(_variant_t& value, double& target)
{
    target = 0;
    switch (value.vt) {
    // NULL counts as 0 with success, so an empty numeric field reads as 0.
    case VT_NULL: target = 0.0; return 1;
    case VT_I2: target = value.iVal; return 1;
    case VT_I4: target = value.lVal; return 1;
    case VT_R4: target = value.fltVal; return 1;
    case VT_R8: target = value.dblVal; return 1;
    // A true VT_BOOL gives -1.0.
    case VT_BOOL: target = value.boolVal ? -1.0 : 0.0; return 1;
    case VT_I1: target = value.cVal; return 1;
    case VT_UI1: target = value.bVal; return 1;
    case VT_UI2: target = value.uiVal; return 1;
    case VT_UI4: target = value.ulVal; return 1;
    case VT_INT: target = value.intVal; return 1;
    case VT_UINT: target = value.uintVal; return 1;
    // Text, dates, empty variants and every other type are refused.
    default: return 0;
    }
}

int KTAdo::VariantToInteger(_variant_t& value, long& target)
{
    target = 0;
    double number = 0;
    if (!VariantToDecimal(value, number))
        return 0;
    // A long is 32 bits for the system; a number beyond that range is no integer of its.
    const double whole = std::trunc(number);
    if (whole < std::numeric_limits<LONG>::min() || whole > std::numeric_limits<LONG>::max())
        return 0;
    target = static_cast<long>(whole);
    return 1;
}

int KTAdo::VariantToBool(_variant_t& value, int& target)
{
    target = 0;
    double number = 0;
    if (!VariantToDecimal(value, number))
        return 0;
    // Any non-zero number, including the -1.0 of a true VT_BOOL, becomes 1.
    target = number != 0.0 ? 1 : 0;
    return 1;
}

int KTAdo::VariantToString(_variant_t& value, CString& target)
{
    target.Empty();
    if (value.vt == VT_BSTR) {
        target = value.GetText();
        return 1;
    }
    // NULL gives empty text with success; numbers and dates are refused, not formatted.
    return value.vt == VT_NULL ? 1 : 0;
}
