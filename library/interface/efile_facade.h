#pragma once
// The e-file writers' access to the open company database: the transmitter
// row, the bookkeeping of the last form-data file and the submission and
// record identifiers of the forms.
//
// Nothing here throws. Every write answers true when the store succeeded;
// text reads give "" and number reads -1 when there is no value.

#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class LW_API EFileClass {
public:
    EFileClass();
    EFileClass(const EFileClass& other);
    EFileClass& operator=(const EFileClass& other);
    ~EFileClass();

    // The transmitter row of the key (a default record when there is none);
    // it becomes the current record, and a copy is returned.
    EFileInfo getEFileInfo(int key);
    // Stores the record as the transmitter row: the first row, or row 0 of an
    // empty table.
    bool updateEFileInfo(EFileInfo record);

    bool UpdateOrgRecipitId(std::string receiptId, int key);
    std::string getRecipitId(int key);
    // The last form-data file: its name, full path and size.
    bool UpdateFileName(int key, std::string fileName);
    std::string getFileName(int key);
    bool UpdateFilePath(int key, std::string path);
    std::string getFilePath(int key);
    bool UpdateFile_Size(int key, int size);
    int getFile_Size(int key);
    bool UpdateUUID(int key, std::string uuid);
    std::string getUUID(int key);

    // Forms 1094-B/1095-B numbering.
    bool UpdateSubmissionID_B(int filerKey, int id);
    bool UpdateRecordId_B(int filerKey, int id);
    int gettheRecordID(int filerKey);
    bool UpdateRec_RecordId_B(int recipientKey, int filerKey, int id);
    bool UpdateRec_SubmissionID_B(int recipientKey, int filerKey, int id);
    // Each filed form's record identifier and the file's submission
    // identifier, in one pass; false at the first form without its row.
    bool UpdateRec_FiledNumbers_B(std::span<const lw::FiledForm> forms, int submissionId);

    // Forms 1094-C/1095-C numbering.
    bool UpdateSubmissionID_C_1(int employerKey, int id);
    bool UpdateRecordId_C(int employerKey, int id);
    // The submission identifier of the employer's last authoritative Form
    // 1094-C (read back as `CompanyALEInfo::getOrgSubmissionID`).
    bool UpdateOrgSubmissionID_C(int employerKey, int id);
    int gettheRecordID1(int employerKey);
    bool UpdateRec_RecordId_C(int employeeKey, int employerKey, int id);
    bool UpdateRec_SubmissionID_C_1(int employeeKey, int employerKey, int id);
    bool UpdateRec_FiledNumbers_C(std::span<const lw::FiledForm> forms, int submissionId);
    int getRec_SubmissionID1(int employeeKey, int employerKey);
    int getRec_RecordID1(int employeeKey, int employerKey);

    // The files of committed e-files still to take their names
    // (CompanyDatabase1095::PendingPlacements); std::nullopt when they
    // cannot be read.
    bool RecordPendingPlacements(std::span<const lw::PendingPlacement> files);
    std::optional<std::vector<lw::PendingPlacement>> PendingPlacements();
    bool ForgetPendingPlacement(const std::string& temporary);

private:
    EFileInfo current_;
};
