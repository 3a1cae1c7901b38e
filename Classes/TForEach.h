#pragma once
// The field list of a bound record and the compile-time loop over it.
//
// A bound record declares its fields once, beside its members, as a constexpr function:
//
//     struct PropItem {
//         int type = 0;
//         int saleItem = 0;
//         static constexpr auto fields() {
//             return fieldList(field("type", &PropItem::type), field("saleItem", &PropItem::saleItem));
//         }
//     };
//
// Field N (1-based) is the N-th entry; its key is the JSON key and, for CSV tables, field N sits in
// column N - 1. `TForEach` walks the list at compile time: for every field it calls
// visitor(Int2Type<N>(), key, member) with the key as a string literal and the member by
// reference, and stops at the first call that returns false. Nothing is looked up at run time.
#include <tuple>
#include <type_traits>

#include "Int2Type.h"

template <class Record, class Member>
struct Field {
    const char* key;
    Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(const char* key, Member Record::*member) {
    return Field<Record, Member>{key, member};
}

template <class... Fields>
constexpr std::tuple<Fields...> fieldList(Fields... fields) {
    return std::tuple<Fields...>(fields...);
}

// A record type that declares a field list.
template <class T>
concept BoundRecord = requires { T::fields(); };

template <BoundRecord T>
inline constexpr int fieldCount = static_cast<int>(std::tuple_size_v<decltype(T::fields())>);

// The loop over fields N .. count of record type T; `Done` turns true past the last field.
template <class T, int N, bool Done = (N > fieldCount<T>)>
struct TForEach {
    // `record` is T or const T; the visitor sees the member with the same constness.
    template <class R, class Visitor>
    static bool run(R& record, Visitor& visitor) {
        constexpr auto f = std::get<N - 1>(T::fields());
        if (!visitor(Int2Type<N>(), f.key, record.*(f.member))) {
            return false;
        }
        return TForEach<T, N + 1>::run(record, visitor);
    }
};

template <class T, int N>
struct TForEach<T, N, true> {
    template <class R, class Visitor>
    static bool run(R&, Visitor&) {
        return true;
    }
};

// Visits every field of `record` in declaration order; false as soon as the visitor says so.
template <class R, class Visitor>
bool forEachField(R& record, Visitor& visitor) {
    return TForEach<std::remove_const_t<R>, 1>::run(record, visitor);
}
