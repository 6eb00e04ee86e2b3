// The layout-resource loader on any text: parse, then build the views of what parses, for an owner with no
// outlets or actions.

#include "FuzzSupport.h"

#include "platform/foundation/NSObject.h"
#include "platform/graphics/GuiApplication.h"
#include "platform/ui/LayoutResource.h"

#include <memory>

namespace {

class Owner : public NSObject {
public:
    NS_CLASS_NAME(FuzzOwner)
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto document = LayoutResource::parse(text, QStringLiteral("fuzz.layout"), &error);
    FUZZ_CHECK(document.has_value() == error.isEmpty(), "a parse fails exactly when it says why");
    if (!document)
        return 0;
    const auto result = LayoutResource::instantiate(*document, std::make_shared<Owner>(), {});
    FUZZ_CHECK(result.ok() || result.topLevelViews.empty(), "a failed build hands out no views");
    return 0;
}
