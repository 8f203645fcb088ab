/*
 * Compares queue texts and turns an order string into the field indexes and directions by which
 * the Queue template fetches and sorts.
 */
#include "runtime/core/queue.h"

#include <stdexcept>

namespace qt1cv::queue_detail {

int compareText(std::string_view a, std::string_view b, QueueCompare how) {
  std::string x = clip(a), y = clip(b);
  if (how == QueueCompare::NoCase) {
    x = upper(x);
    y = upper(y);
  }
  return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

std::vector<OrderTerm> parseOrder(std::string_view order, const std::vector<std::string>& names) {
  std::vector<OrderTerm> terms;
  std::size_t start = 0;
  // With no comma left, start becomes size + 1 and ends the loop. Empty terms are skipped, so ""
  // or "," reaches the throw below.
  while (start <= order.size()) {
    std::size_t comma = order.find(',', start);
    if (comma == std::string_view::npos) comma = order.size();
    std::string term = trim(order.substr(start, comma - start));
    start = comma + 1;
    if (term.empty()) continue;
    bool descending = term[0] == '-';
    if (term[0] == '-' || term[0] == '+') term = trim(term.substr(1));
    // The sign is already off here, so "-PRE:INDICE" gives INDICE, descending. The name must then
    // match exactly, case included.
    if (auto colon = term.find(':'); colon != std::string::npos) term = term.substr(colon + 1);
    auto it = std::find(names.begin(), names.end(), term);
    if (it == names.end()) throw std::invalid_argument("queue has no field " + term);
    terms.push_back({static_cast<std::size_t>(it - names.begin()), descending});
  }
  if (terms.empty()) throw std::invalid_argument("queue order names no field");
  return terms;
}

}  // namespace qt1cv::queue_detail
