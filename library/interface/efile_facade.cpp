/*
 * EFileClass forwards each e-file call to the company database returned by Company(), always
 * through Guarded. Guarded receives, beside the call, a failure value of the method's return type.
 * The three helpers fix that value: false for updates, an empty string for text reads and -1 for
 * number reads. getEFileInfo alone keeps state: it stores what it returns in current_, which
 * copies of the object carry along.
 */
#include "library/interface/efile_facade.h"

#include "library/interface/facade_call.h"

#include <utility>

using lw::facade::Company;
using lw::facade::Guarded;

namespace {

// For the boolean updates, false is the answer Guarded gets to give in the call's place.
template <typename Call> bool Stored(Call&& call)
{
    return Guarded(false, std::forward<Call>(call));
}

// For text reads, the value given beside the call is an empty string, so an empty stored value and
// a failed read look the same.
template <typename Call> std::string TextRead(Call&& call)
{
    return Guarded(std::string(), std::forward<Call>(call));
}

// For number reads, the value given is -1, so a stored -1 cannot be told from a failed read.
template <typename Call> int NumberRead(Call&& call)
{
    return Guarded(-1, std::forward<Call>(call));
}

} // namespace

EFileClass::EFileClass() = default;
// The defaulted copy also copies current_, the last record that getEFileInfo read.
EFileClass::EFileClass(const EFileClass& other) = default;
EFileClass& EFileClass::operator=(const EFileClass& other) = default;
EFileClass::~EFileClass() = default;

EFileInfo EFileClass::getEFileInfo(int key)
{
    // current_ is overwritten on every call, even when Guarded answers with a default-constructed
    // EFileInfo.
    current_ = Guarded(EFileInfo(), [&] { return Company().getEFileInfo(key); });
    return current_;
}

bool EFileClass::updateEFileInfo(EFileInfo record)
{
    // The record is moved into the company call, so it belongs to that call from here on.
    return Stored([&] { return Company().updateEFileInfo(std::move(record)); });
}

bool EFileClass::UpdateOrgRecipitId(std::string receiptId, int key)
{
    return Stored([&] { return Company().UpdateOrgRecipitId(receiptId, key); });
}

std::string EFileClass::getRecipitId(int key)
{
    return TextRead([&] { return Company().getRecipitId(key); });
}

bool EFileClass::UpdateFileName(int key, std::string fileName)
{
    return Stored([&] { return Company().UpdateFileName(key, fileName); });
}

std::string EFileClass::getFileName(int key)
{
    return TextRead([&] { return Company().getFileName(key); });
}

bool EFileClass::UpdateFilePath(int key, std::string path)
{
    return Stored([&] { return Company().UpdateFilePath(key, path); });
}

std::string EFileClass::getFilePath(int key)
{
    return TextRead([&] { return Company().getFilePath(key); });
}

bool EFileClass::UpdateFile_Size(int key, int size)
{
    return Stored([&] { return Company().UpdateFile_Size(key, size); });
}

int EFileClass::getFile_Size(int key)
{
    return NumberRead([&] { return Company().getFile_Size(key); });
}

bool EFileClass::UpdateUUID(int key, std::string uuid)
{
    return Stored([&] { return Company().UpdateUUID(key, uuid); });
}

std::string EFileClass::getUUID(int key)
{
    return TextRead([&] { return Company().getUUID(key); });
}

bool EFileClass::UpdateSubmissionID_B(int filerKey, int id)
{
    return Stored([&] { return Company().UpdateSubmissionID_B(filerKey, id); });
}

bool EFileClass::UpdateRecordId_B(int filerKey, int id)
{
    return Stored([&] { return Company().UpdateRecordId_B(filerKey, id); });
}

int EFileClass::gettheRecordID(int filerKey)
{
    return NumberRead([&] { return Company().gettheRecordID(filerKey); });
}

bool EFileClass::UpdateRec_RecordId_B(int recipientKey, int filerKey, int id)
{
    return Stored([&] { return Company().UpdateRec_RecordId_B(recipientKey, filerKey, id); });
}

bool EFileClass::UpdateRec_SubmissionID_B(int recipientKey, int filerKey, int id)
{
    return Stored([&] { return Company().UpdateRec_SubmissionID_B(recipientKey, filerKey, id); });
}

bool EFileClass::UpdateRec_FiledNumbers_B(std::span<const lw::FiledForm> forms, int submissionId)
{
    // The span only views the caller's forms. It stays valid because the company call runs before
    // this method returns.
    return Stored([&] { return Company().UpdateRec_FiledNumbers_B(forms, submissionId); });
}

bool EFileClass::UpdateSubmissionID_C_1(int employerKey, int id)
{
    return Stored([&] { return Company().UpdateSubmissionID_C_1(employerKey, id); });
}

bool EFileClass::UpdateRecordId_C(int employerKey, int id)
{
    return Stored([&] { return Company().UpdateRecordId_C(employerKey, id); });
}

bool EFileClass::UpdateOrgSubmissionID_C(int employerKey, int id)
{
    return Stored([&] { return Company().UpdateOrgSubmissionID_C(employerKey, id); });
}

int EFileClass::gettheRecordID1(int employerKey)
{
    return NumberRead([&] { return Company().gettheRecordID1(employerKey); });
}

bool EFileClass::UpdateRec_RecordId_C(int employeeKey, int employerKey, int id)
{
    return Stored([&] { return Company().UpdateRec_RecordId_C(employeeKey, employerKey, id); });
}

bool EFileClass::UpdateRec_SubmissionID_C_1(int employeeKey, int employerKey, int id)
{
    return Stored([&] { return Company().UpdateRec_SubmissionID_C_1(employeeKey, employerKey, id); });
}

bool EFileClass::UpdateRec_FiledNumbers_C(std::span<const lw::FiledForm> forms, int submissionId)
{
    return Stored([&] { return Company().UpdateRec_FiledNumbers_C(forms, submissionId); });
}

int EFileClass::getRec_SubmissionID1(int employeeKey, int employerKey)
{
    return NumberRead([&] { return Company().getRec_SubmissionID1(employeeKey, employerKey); });
}

int EFileClass::getRec_RecordID1(int employeeKey, int employerKey)
{
    return NumberRead([&] { return Company().getRec_RecordID1(employeeKey, employerKey); });
}

bool EFileClass::RecordPendingPlacements(std::span<const lw::PendingPlacement> files)
{
    return Stored([&] { return Company().RecordPendingPlacements(files); });
}

std::optional<std::vector<lw::PendingPlacement>> EFileClass::PendingPlacements()
{
    // The failure value is an empty optional, which stays distinct from an empty vector of pending
    // placements.
    return Guarded(std::optional<std::vector<lw::PendingPlacement>>(),
                   [&] { return Company().PendingPlacements(); });
}

bool EFileClass::ForgetPendingPlacement(const std::string& temporary)
{
    // The name given is the temporary file's name; the boolean reports whether the company store
    // accepted the change.
    return Stored([&] { return Company().ForgetPendingPlacement(temporary); });
}
