// velk tests and benchmarks - interned names standing in for the host's symbols.
#ifndef VELK_TESTS_SUPPORT_NAMES_H
#define VELK_TESTS_SUPPORT_NAMES_H

#include <deque>
#include <string>
#include <unordered_map>

#include "model/id.h"

namespace velk_support {

// What an Id points to here: the host would give an interned symbol.
struct Name {
    const char *text;
};

// One handle per name, so that equal names give the same Id, as the host's gensym does.
class NameTable {
public:
    velk::Id operator()(const std::string &name)
    {
        auto it = byText.find(name);
        if (it != byText.end()) return it->second;
        texts.push_back(name);
        names.push_back(Name{texts.back().c_str()});
        byText.emplace(name, &names.back());
        return &names.back();
    }
    static const char *textOf(velk::Id id) { return static_cast<const Name *>(id)->text; }

private:
    std::deque<std::string> texts;  // deques: elements never move, so handles and texts stay valid
    std::deque<Name> names;
    std::unordered_map<std::string, const Name *> byText;
};

}  // namespace velk_support

#endif
