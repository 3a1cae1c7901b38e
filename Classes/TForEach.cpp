// TForEach is a header-only compile-time loop; this file keeps the one-source-per-class layout
// and checks the loop on a small record.
#include "TForEach.h"

namespace {
struct Pair {
    int a = 0;
    int b = 0;
    static constexpr auto fields() { return fieldList(field("a", &Pair::a), field("b", &Pair::b)); }
};
static_assert(fieldCount<Pair> == 2);
}  // namespace
