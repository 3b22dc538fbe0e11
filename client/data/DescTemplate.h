// The expander of status descriptions: text with placeholders
// "<argument=function>" filled from the properties of the effect the
// player has. Placeholders nest; the inner one is expanded first and
// becomes part of the outer content. A content without "=", or naming no
// registered function, stands as it is. The registry, the property map of
// the expansion under way and the result are process-wide.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct SStatusEffect;

class DescTemplate {
public:
    using PropMap = std::map<int32_t, int32_t>;
    using Function = std::string (*)(const std::string& argument);
    // Placeholders nested deeper end the expansion as an unclosed "<" does.
    enum { kMaxDepth = 16 };

    // The description of the effect's status with its properties; valid
    // until the next expansion.
    static const std::string& Expand(const SStatusEffect& effect);
    static const std::string& Expand(const std::string& text, const PropMap* props);
    // Appends one placeholder starting at the "<" at p; the position of
    // its ">", or -1 when it has none.
    static long ParsePlaceholder(const std::string& text, size_t p, std::string* output, int depth = 0);
    static std::string Evaluate(const std::string& content);
    // A name registered twice keeps its first function.
    static void Register(const std::string& name, Function function);

    // "prop": the value of a property id, "" when the effect lacks it.
    static std::string FnProp(const std::string& argument);
    // "abs": the text without a leading "-".
    static std::string FnAbs(const std::string& argument);
    // "sum": a:b gives a + b; "" without ":".
    static std::string FnSum(const std::string& argument);
    // "sel": key[k:v][k:v]... gives the v of the first k equal to key.
    static std::string FnSel(const std::string& argument);
    // "comp": a:b gives -1, 0 or 1 as the text a compares with b.
    static std::string FnComp(const std::string& argument);
};
