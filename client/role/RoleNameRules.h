// Which role names the client accepts: 4 to 16 ASCII letters and digits,
// no reserved word, nothing the word filter refuses.
#pragma once
#include <functional>

class CWordFilter;

// 0 acceptable, 1 null or empty, 2 a byte other than an ASCII letter or
// digit, 3 a reserved word within the first 16 bytes, in any case.
int CheckRoleName(const char* name);

// The dialog a name is typed in: they differ in the notice for a name the
// word filter refuses.
enum class NameDialog { Create, ChangeName };

// Shows a timed notice: text, lifetime in ms, the user value reported back
// when it expires or is clicked.
using NoticeFn = std::function<void(const char* text, int lifetimeMs, int userValue)>;

// 1 when text (null counts as empty) may name a role; otherwise shows the
// reason as a notice of 5000 ms and gives 0.
int ValidateName(const char* text, NameDialog dialog, const NoticeFn& showNotice);
int ValidateName(const char* text, NameDialog dialog, const NoticeFn& showNotice, const CWordFilter& filter);
