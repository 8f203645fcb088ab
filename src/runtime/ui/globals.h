// The request and response that procedures hand each other, once per thread:
// GlobalRequest (1 insert, 2 change, 3 delete, 4 select, 6 view) is set by a caller before it
// calls a procedure and cleared by the procedure's Init; GlobalResponse (1 completed,
// 2 cancelled) holds a procedure's result after it returns. VCRRequest is the browse's
// record-navigation request of the forms' navigation buttons.
#pragma once

namespace qt1cv {

extern thread_local int GlobalRequest;
extern thread_local int GlobalResponse;
extern thread_local int VCRRequest;

}  // namespace qt1cv
