#pragma once
#include <optional>
#include <string_view>

namespace orvex::suite {

// What an ISO date or time written by a database holds.
enum class IsoDateForm { Date, Time, Timestamp };

// The serial date of ISO text as databases write it: "2024-01-31" (a date alone at midnight),
// "09:30:00" or "09:30" (a time alone on day 0), "2024-01-31 09:30:00" (also with "T" or the IBM i
// "-" between date and time, and "." between the parts of the time). Fractions of a second are
// dropped, never rounded: the value keeps the second it was stored in. A timestamp may be given for
// a date and then keeps its time. nullopt for text that is no date the runtime's Date can hold:
// another form, a year outside 100 to 9999, an era ("0150-06-01 BC"), "infinity" and the like.
std::optional<double> ReadIsoDate(std::string_view text, IsoDateForm form);

}  // namespace orvex::suite
