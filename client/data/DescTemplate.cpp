/*
 * Expand copies plain text to a shared result and hands each "<" to ParsePlaceholder, which
 * collects the content, recursing for inner placeholders, and passes it to Evaluate. Evaluate
 * picks a function from the registry by name, and FnProp reads the property map that Expand set
 * for the run. Because the result and that map are shared statics, one expansion must finish
 * before another starts.
 */
#include "client/data/DescTemplate.h"

#include "client/data/StatusEffectList.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ekTextTokenizer.h"

namespace {

// Built on first use, so Register works even from another file's static initialiser.
std::map<std::string, DescTemplate::Function>& Registry() {
    static std::map<std::string, DescTemplate::Function> functions = [] {
        std::map<std::string, DescTemplate::Function> f;
        f.emplace("prop", &DescTemplate::FnProp);
        f.emplace("abs", &DescTemplate::FnAbs);
        f.emplace("sum", &DescTemplate::FnSum);
        f.emplace("sel", &DescTemplate::FnSel);
        f.emplace("comp", &DescTemplate::FnComp);
        return f;
    }();
    return functions;
}

const DescTemplate::PropMap* g_pCurrentProps = nullptr;

std::string& Result() {
    static std::string result;
    return result;
}

// The two sides of "a:b"; false without ":".
bool SplitPair(const std::string& argument, std::string* a, std::string* b) {
    const size_t colon = argument.find(':');
    if (colon == std::string::npos)
        return false;
    *a = argument.substr(0, colon);
    *b = argument.substr(colon + 1);
    return true;
}

}  // namespace

void DescTemplate::Register(const std::string& name, Function function) {
    // Evaluate calls what it finds without a check, so a null function is kept out.
    if (function)
        Registry().emplace(name, function);
}

const std::string& DescTemplate::Expand(const SStatusEffect& effect) {
    return Expand(effect.m_Status.description, &effect.m_Props);
}

const std::string& DescTemplate::Expand(const std::string& text, const PropMap* props) {
    std::string& result = Result();
    // Clearing first means that text must not be the reference an earlier Expand returned.
    result.clear();
    g_pCurrentProps = props;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('<', at);
        if (open == std::string::npos) {
            result.append(text, at, std::string::npos);
            break;
        }
        result.append(text, at, open - at);
        const long close = ParsePlaceholder(text, open, &result);
        // The text expanded so far stays, the error text follows and the rest of the input is
        // dropped.
        if (close < 0) {
            result += GAME_TEXT("STR_ERROR_1");
            break;
        }
        at = size_t(close) + 1;
    }
    g_pCurrentProps = nullptr;
    return result;
}

long DescTemplate::ParsePlaceholder(const std::string& text, size_t p, std::string* output, int depth) {
    // The outermost placeholder has depth 0, so sixteen levels expand and a seventeenth fails.
    if (depth >= kMaxDepth)
        return -1;
    // Collected apart from the output, so a failed placeholder leaves nothing of itself there.
    // With property 5 at -20, "<<5=prop>=abs>" collects "-20", then "-20=abs", and yields "20".
    std::string content;
    size_t i = p + 1;
    for (;;) {
        const size_t close = text.find('>', i);
        if (close == std::string::npos)
            return -1;
        const size_t inner = text.find('<', i);
        // With no "<" before the nearest ">", that ">" closes this placeholder.
        if (inner == std::string::npos || inner > close) {
            content.append(text, i, close - i);
            *output += Evaluate(content);
            return long(close);
        }
        content.append(text, i, inner - i);
        const long end = ParsePlaceholder(text, inner, &content, depth + 1);
        if (end < 0)
            return -1;
        i = size_t(end) + 1;
    }
}

std::string DescTemplate::Evaluate(const std::string& content) {
    const size_t equals = content.find('=');
    if (equals == std::string::npos)
        return content;
    const auto& functions = Registry();
    const auto it = functions.find(content.substr(equals + 1));
    return it == functions.end() ? content : it->second(content.substr(0, equals));
}

std::string DescTemplate::FnProp(const std::string& argument) {
    if (!g_pCurrentProps)
        return std::string();
    const auto it = g_pCurrentProps->find(ParseDecimal(argument.c_str()));
    return it == g_pCurrentProps->end() ? std::string() : std::to_string(it->second);
}

std::string DescTemplate::FnAbs(const std::string& argument) {
    return !argument.empty() && argument[0] == '-' ? argument.substr(1) : argument;
}

std::string DescTemplate::FnSum(const std::string& argument) {
    std::string a, b;
    if (!SplitPair(argument, &a, &b))
        return std::string();
    // 32-bit addition, wrapping as the data was written for.
    const uint32_t sum = uint32_t(ParseDecimal(a.c_str())) + uint32_t(ParseDecimal(b.c_str()));
    // The sum is read back as signed: "2147483647:1" gives -2147483648.
    return std::to_string(int32_t(sum));
}

std::string DescTemplate::FnComp(const std::string& argument) {
    std::string a, b;
    if (!SplitPair(argument, &a, &b))
        return std::string();
    // Compared as text, not as numbers: "10:9" gives -1 because "1" sorts before "9".
    const int order = a.compare(b);
    return order < 0 ? "-1" : order > 0 ? "1" : "0";
}

// Walks the groups from left to right: "2[1:a][2:b]" takes the key "2", passes over "1" and
// returns "b".
std::string DescTemplate::FnSel(const std::string& argument) {
    size_t open = argument.find('[');
    if (open == std::string::npos)
        return std::string();
    const std::string key = argument.substr(0, open);
    for (;;) {
        const size_t close = argument.find(']', open);
        if (close == std::string::npos)
            break;
        const size_t colon = argument.find(':', open);
        // A colon beyond the "]" belongs to a later group, so this one has no key and the search
        // ends.
        if (colon == std::string::npos || colon > close)
            break;
        if (argument.compare(open + 1, colon - open - 1, key) == 0)
            return argument.substr(colon + 1, close - colon - 1);
        // The search goes on only when another "[" directly follows the "]".
        if (close + 2 == argument.size() || close + 1 >= argument.size() || argument[close + 1] != '[')
            break;
        open = close + 1;
    }
    return std::string();
}
