/*
 * Formats the index path as text giving a length of 2, its section and its row.
 */
#include "NSIndexPath.h"

QString NSIndexPath::description() const
{
    return QStringLiteral("{length = 2, path = %1 - %2}").arg(section_).arg(row_);
}
