/*
 * Draws table cells and separators. drawCell fills the selection background when the cell asks for
 * it, then draws its accessory (chevron, checkmark or circled "i") at kLabelMargin from the right
 * edge, centred vertically. drawTableSeparators draws a line one device pixel high inside the
 * bottom of each visible cell that is not hidden, inset by the table's separatorInset.
 */
#include "platform/host/Renderer_p.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

#include <QPainterPath>

namespace {

const QColor kSelection(217, 217, 217);    // the selected or pressed row
const QColor kChevron(199, 199, 204);
const QColor kTint(0, 122, 255);

// One pixel of the painter's device, in points.
double hairline(const QPainter &p)
{
    const double scale = std::abs(p.worldTransform().m22());
    return scale > 0 ? 1 / scale : 1;
}

} // namespace

void Renderer::Impl::drawCell(QPainter &p, const UITableViewCell &cell, CGRect bounds)
{
    const QRectF r(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    if (cell.showsSelectionBackground())
        p.fillRect(r, kSelection);

    // Each accessory shape below is measured leftwards from this edge and up or down from the
    // row's vertical centre.
    const double right = r.right() - UITableViewCell::kLabelMargin;
    const double midY = r.center().y();
    p.save();
    switch (cell.accessoryType()) {
    // The chevron is 6.5 points wide and 13 high, with its point 1.5 points in from the right
    // edge.
    case UITableViewCellAccessoryDisclosureIndicator: {
        QPainterPath chevron;
        chevron.moveTo(right - 8, midY - 6.5);
        chevron.lineTo(right - 1.5, midY);
        chevron.lineTo(right - 8, midY + 6.5);
        p.setPen(QPen(kChevron, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chevron);
        break;
    }
    // The tick runs down from 14 to 9 points left of the edge, then up to the edge, 6 points above
    // the centre.
    case UITableViewCellAccessoryCheckmark: {
        QPainterPath tick;
        tick.moveTo(right - 14, midY);
        tick.lineTo(right - 9, midY + 5);
        tick.lineTo(right, midY - 6);
        p.setPen(QPen(kTint, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    // Both detail kinds draw the same 11-point-radius circle with a bold "i" centred in its
    // 22-point square.
    case UITableViewCellAccessoryDetailButton:
    case UITableViewCellAccessoryDetailDisclosureButton:
        p.setPen(QPen(kTint, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(right - 11, midY), 11, 11);
        p.setFont(UIFont::boldSystemFontOfSize(15)->qFont());
        p.drawText(QRectF(right - 22, midY - 11, 22, 22), Qt::AlignCenter, QStringLiteral("i"));
        break;
    case UITableViewCellAccessoryNone: break;
    }
    // Undoes the pen, brush and font set for the accessory.
    p.restore();
}

void Renderer::Impl::drawTableSeparators(QPainter &p, const UITableView &table)
{
    if (table.separatorStyle() == UITableViewCellSeparatorStyleNone)
        return;
    const QColor color = qColorOf(table.separatorColor().get());
    // A fully transparent separator colour draws nothing, so the loop is skipped.
    if (color.alpha() == 0)
        return;
    const double h = hairline(p);
    const UIEdgeInsets inset = table.separatorInset();
    const double width = table.bounds().size.width;
    for (const auto &cell : table.visibleCells()) {
        if (cell->isHidden())
            continue;
        // Along the bottom edge of each row, inside it, from the inset to the right edge.
        const CGRect f = cell->frame();
        const double y = f.origin.y + f.size.height - h;
        // The width comes from the table's bounds, not the cell's: for a cell at x 0 the line ends
        // inset.right from the table's right edge.
        p.fillRect(QRectF(f.origin.x + inset.left, y, width - inset.left - inset.right, h), color);
    }
}
