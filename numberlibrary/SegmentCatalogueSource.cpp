/*
 * Finds the catalogue source by casting the application's delegate; a delegate of any other type
 * gives null.
 */
#include "numberlibrary/SegmentCatalogueSource.h"

#include "platform/ui/UIApplication.h"

std::shared_ptr<SegmentCatalogueSource> SegmentCatalogueSource::shared()
{
    return std::dynamic_pointer_cast<SegmentCatalogueSource>(UIApplication::sharedApplication()->delegate());
}
