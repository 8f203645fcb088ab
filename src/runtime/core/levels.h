// Result levels of window and file operations, and the request/response codes that procedures
// hand each other through GlobalRequest and GlobalResponse.
#pragma once

namespace qt1cv {

enum class Level : int { Benign = 0, User = 1, Program = 2, Fatal = 3, Cancel = 4, Notify = 5, Record = 6 };

// Requests (GlobalRequest).
constexpr int InsertRecord = 1;
constexpr int ChangeRecord = 2;
constexpr int DeleteRecord = 3;
constexpr int SelectRecord = 4;
constexpr int ViewRecord = 6;
// Responses (GlobalResponse).
constexpr int RequestCompleted = 1;
constexpr int RequestCancelled = 2;

}  // namespace qt1cv
