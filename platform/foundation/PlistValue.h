#pragma once
// One property-list object: string, integer, real, boolean, date, data, array or dictionary. A value type;
// arrays and dictionaries share their storage between copies until one of them changes.

#include "platform/foundation/PlistDictionary.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// A point in time as the platform keeps it: seconds since the reference date 2001-01-01 00:00:00 UTC.
struct PlistDate {
    double timeIntervalSinceReferenceDate = 0;

    // Seconds between 1970-01-01 and 2001-01-01 (UTC).
    static constexpr double kReferenceDateUnixSeconds = 978307200.0;

    static PlistDate fromUnixSeconds(double seconds) { return {seconds - kReferenceDateUnixSeconds}; }
    double unixSeconds() const { return timeIntervalSinceReferenceDate + kReferenceDateUnixSeconds; }
    static PlistDate fromTimePoint(std::chrono::system_clock::time_point t);
    std::chrono::system_clock::time_point timePoint() const;

    auto operator<=>(const PlistDate &) const = default;
};

using PlistArray = std::vector<PlistValue>;

class PlistValue {
public:
    enum class Type { String, Integer, Real, Boolean, Date, Data, Array, Dictionary };

    // The empty string.
    PlistValue();
    PlistValue(const QString &s);
    PlistValue(QString &&s);
    PlistValue(const char *utf8);
    PlistValue(int v);
    PlistValue(long v);
    PlistValue(long long v);
    PlistValue(unsigned int v);
    // Values above INT64_MAX stay unsigned (see isUnsignedBeyondInt64).
    PlistValue(unsigned long v);
    PlistValue(unsigned long long v);
    PlistValue(double v);
    PlistValue(bool v);
    PlistValue(PlistDate d);
    PlistValue(const QByteArray &data);
    PlistValue(PlistArray a);
    PlistValue(PlistDictionary d);

    PlistValue(const PlistValue &) = default;
    PlistValue(PlistValue &&) noexcept = default;
    PlistValue &operator=(const PlistValue &) = default;
    PlistValue &operator=(PlistValue &&) noexcept = default;
    ~PlistValue();

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    // Integer or real.
    bool isNumber() const { return isInteger() || isReal(); }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    // An integer from 2^63 to 2^64 - 1: toInteger() gives its 64-bit pattern (as the platform's integerValue
    // does), toReal() and the XML form its value.
    bool isUnsignedBeyondInt64() const;

    // The string; "" for another kind.
    QString toString() const;
    // integerValue: an integer as it is, a real truncated toward zero (clamped), a boolean 0/1, a string read
    // like the platform's integerValue (leading white space, optional sign, digits up to the first other
    // character); 0 otherwise.
    std::int64_t toInteger() const;
    // doubleValue: numbers and booleans as numbers, a string's leading numeric part; 0 otherwise.
    double toReal() const;
    // boolValue: a boolean; a number is true when non-zero; a string when it starts (after white space and an
    // optional sign and zeros) with Y, y, T, t or a digit 1-9; false otherwise.
    bool toBool() const;
    // The date; the reference date for another kind.
    PlistDate toDate() const;
    // The bytes; empty for another kind.
    QByteArray toData() const;
    // The array / dictionary; an empty one for another kind. Valid while this value lives unchanged.
    const PlistArray &toArray() const;
    const PlistDictionary &toDictionary() const;

    // Mutable access; the value must be of that kind (asserted). Detaches shared storage.
    PlistArray &array();
    PlistDictionary &dictionary();

    // Same kind and equal content; an integer and a real compare by value (as the platform's numbers do).
    bool operator==(const PlistValue &other) const;
    bool operator!=(const PlistValue &other) const { return !(*this == other); }

private:
    // An integer as its 64-bit pattern; `beyondInt64` tells a value from 2^63 to 2^64 - 1 from a negative one.
    struct Integer {
        std::int64_t bits;
        bool beyondInt64;
    };
    using Storage = std::variant<QString, Integer, double, bool, PlistDate, QByteArray,
                                 std::shared_ptr<PlistArray>, PlistDictionary>;
    Storage v_;
};
