#include "platform/foundation/NSPropertyListSerialization_p.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace PlistPrivate {

namespace {

constexpr int kMaxDepth = 512;

struct PlistFree {
    void operator()(void *p) const { plist_free(static_cast<plist_t>(p)); }
};

std::optional<PlistValue> convert(plist_t node, int depth)
{
    if (!node || depth > kMaxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return PlistValue(v != 0);
    }
    case PLIST_UINT:
    case PLIST_UID: {
        uint64_t v = 0;
        if (plist_get_node_type(node) == PLIST_UID)
            plist_get_uid_val(node, &v);
        else
            plist_get_uint_val(node, &v);
        // The binary form stores signed 64-bit integers; libplist hands them over as their bit pattern.
        return PlistValue(static_cast<long long>(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return PlistValue(v);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char *p = plist_get_string_ptr(node, &length);
        if (!p)
            return PlistValue(QString());
        return PlistValue(QString::fromUtf8(p, qsizetype(length)));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return PlistValue(PlistDate{double(sec) + double(usec) / 1e6});
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *p = plist_get_data_ptr(node, &length);
        return PlistValue(QByteArray(p, p ? qsizetype(length) : 0));
    }
    case PLIST_ARRAY: {
        const uint32_t n = plist_array_get_size(node);
        PlistArray array;
        array.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            auto v = convert(plist_array_get_item(node, i), depth + 1);
            if (!v)
                return std::nullopt;
            array.push_back(std::move(*v));
        }
        return PlistValue(std::move(array));
    }
    case PLIST_DICT: {
        PlistDictionary dict;
        dict.reserve(long(plist_dict_get_size(node)));
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return std::nullopt;
        bool ok = true;
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            std::unique_ptr<char, decltype(&std::free)> keyHolder(key, &std::free);
            auto v = convert(value, depth + 1);
            if (!v) {
                ok = false;
                break;
            }
            dict.setObject(*v, QString::fromUtf8(key));
        }
        std::free(it);
        if (!ok)
            return std::nullopt;
        return PlistValue(std::move(dict));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool isBinary(const QByteArray &data)
{
    return data.startsWith("bplist00");
}

std::optional<PlistValue> parseBinary(const QByteArray &data)
{
    if (!isBinary(data) || data.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return std::nullopt;
    std::unique_ptr<void, PlistFree> holder(root);
    return convert(root, 0);
}

} // namespace PlistPrivate
