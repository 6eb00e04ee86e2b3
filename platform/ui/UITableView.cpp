/*
 * Lays rows out from the data source's counts and the delegate's heights, then shows only the
 * cells and section headers that meet the visible area. computeGeometry turns those answers into
 * per-section numbers: the section top, the header height, and the row tops relative to the start
 * of the rows. Every rect, every hit test and the content size come from these numbers. Loading is
 * lazy: setting the data source or the delegate marks a reload, which the next query or layout
 * runs. layoutSubviews tiles cells through per-identifier reuse queues and floats the headers; a
 * touch on a cell highlights it and selects it when it ends inside.
 */
#include "UITableView.h"

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITouch.h"

#include <algorithm>
#include <set>

std::shared_ptr<UITableView> UITableView::create(CGRect frame, UITableViewStyle style)
{
    auto table = NSObject::make<UITableView>();
    table->initWithFrame(frame, style);
    return table;
}

void UITableView::initWithFrame(CGRect frame, UITableViewStyle style)
{
    UIScrollView::initWithFrame(frame);
    style_ = style;
    separatorColor_ = UIColor::colorWithWhite(0.78, 1);
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(true);
}

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate)
{
    delegate_ = std::move(delegate);
    // The same object becomes the scroll delegate, so scroll callbacks reach the table delegate.
    // The weak pointer is made from a lock, so a delegate that is already gone leaves it empty.
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate_.lock()));
    // Heights can come from the delegate, so a new delegate forces a reload too.
    needsReload_ = true;
    setNeedsLayout();
}

void UITableView::setRowHeight(double height)
{
    rowHeight_ = height;
    // Before the pending reload there is nothing to redo, and the reload will use the new height.
    // Otherwise the rows are re-measured without dropping the visible cells or the selection.
    if (!needsReload_)
        computeGeometry();
    setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(double height)
{
    sectionHeaderHeight_ = height;
    if (!needsReload_)
        computeGeometry();
    setNeedsLayout();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view)
{
    if (view == tableHeaderView_)
        return;
    // The old height is read before the view is replaced; the header's own frame height decides
    // the space it takes.
    const double oldHeight = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    if (tableHeaderView_)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    const double newHeight = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    if (tableHeaderView_)
        addSubview(tableHeaderView_);
    // The sections move down or up by the change of the header's height; nothing is asked again.
    const double delta = newHeight - oldHeight;
    // Example: a header growing from 0 to 44 points moves every section top, and the end of the
    // sections, down by 44.
    for (auto &section : sections_)
        section.top += delta;
    sectionsTop_ += delta;
    sectionsBottom_ += delta;
    updateContentSize();
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view)
{
    if (view == tableFooterView_)
        return;
    if (tableFooterView_)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_)
        addSubview(tableFooterView_);
    // The footer only adds its height below the last section; the sections do not move.
    updateContentSize();
    setNeedsLayout();
}

void UITableView::reloadData()
{
    const auto keep = self<UITableView>();
    needsReload_ = false;
    // The cells are copied out first, so visibleCells_ is already empty while each one is queued.
    const auto shown = visibleCells_;
    visibleCells_.clear();
    for (const auto &[indexPath, cell] : shown)
        enqueueCell(cell);
    for (const auto &[section, view] : headerViews_)
        if (view)
            view->removeFromSuperview();
    headerViews_.clear();
    // The selection and any touch in progress are dropped, since their index paths may not exist
    // in the new data.
    selectedRow_.reset();
    touchedRow_.reset();
    computeGeometry();
    setNeedsLayout();
}

void UITableView::loadDataIfNeeded()
{
    if (needsReload_)
        reloadData();
}

void UITableView::computeGeometry()
{
    auto source = dataSource();
    auto del = delegate();
    sections_.clear();
    // Sections start below the table header, in content coordinates.
    double y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    sectionsTop_ = y;
    // A negative section count counts as zero, and with no data source there are no sections.
    const long count = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    sections_.reserve(count);
    for (long s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        double header = del ? del->heightForHeaderInSection(*this, s) : UITableViewAutomaticDimension;
        // A negative height means automatic: sectionHeaderHeight_ when the data source gives a
        // non-empty title, else no header. source is non-null here because a count above zero
        // needs it.
        if (header < 0) {
            auto title = source->titleForHeaderInSection(*this, s);
            header = title && !title->isEmpty() ? sectionHeaderHeight_ : 0;
        }
        section.headerHeight = header;
        // A negative row count counts as zero.
        const long rows = std::max(0L, source->numberOfRowsInSection(*this, s));
        // rowTops has rows + 1 entries: entry r is row r's top and the last entry is the total
        // height, so a row's height is rowTops[r + 1] - rowTops[r]. Example: heights 44, 60 and
        // automatic, with rowHeight_ 44, give 0, 44, 104, 148.
        section.rowTops.resize(rows + 1);
        double rowY = 0;
        for (long r = 0; r < rows; ++r) {
            section.rowTops[r] = rowY;
            double height = del ? del->heightForRowAtIndexPath(*this, NSIndexPath(s, r)) : UITableViewAutomaticDimension;
            rowY += height < 0 ? rowHeight_ : height;
        }
        section.rowTops[rows] = rowY;
        // The next section starts where this one ends.
        y = section.bottom();
        sections_.push_back(std::move(section));
    }
    sectionsBottom_ = y;
    updateContentSize();
}

void UITableView::updateContentSize()
{
    const double footer = tableFooterView_ ? tableFooterView_->frame().size.height : 0;
    // The content is as wide as the table and runs from the top down to the end of the footer.
    const CGSize size{bounds().size.width, sectionsBottom_ + footer};
    if (!(contentSize() == size))
        setContentSize(size);
}

long UITableView::numberOfSections()
{
    // Each query loads the data first, so it answers for the current data source even before
    // layout.
    loadDataIfNeeded();
    return long(sections_.size());
}

long UITableView::numberOfRowsInSection(long section)
{
    loadDataIfNeeded();
    if (section < 0 || section >= long(sections_.size()))
        return 0;
    return sections_[section].rows();
}

bool UITableView::isValid(const NSIndexPath &indexPath) const
{
    // Checks against the stored geometry without loading it.
    return indexPath.section() >= 0 && indexPath.section() < long(sections_.size()) && indexPath.row() >= 0 &&
           indexPath.row() < sections_[indexPath.section()].rows();
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    auto it = reuseQueues_.find(identifier);
    // Null when no cell of that identifier is queued.
    if (it == reuseQueues_.end() || it->second.empty())
        return nullptr;
    // The most recently queued cell is taken first, and prepareForReuse runs before the caller
    // gets it.
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void UITableView::enqueueCell(const std::shared_ptr<UITableViewCell> &cell)
{
    cell->removeFromSuperview();
    // A cell without a reuse identifier is only removed from the table, not queued.
    if (cell->reuseIdentifier())
        reuseQueues_[*cell->reuseIdentifier()].push_back(cell);
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const
{
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    cells.reserve(visibleCells_.size());
    for (const auto &[indexPath, cell] : visibleCells_)
        cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const
{
    std::vector<NSIndexPath> paths;
    paths.reserve(visibleCells_.size());
    for (const auto &[indexPath, cell] : visibleCells_)
        paths.push_back(indexPath);
    return paths;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath &indexPath) const
{
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell &cell) const
{
    // A linear search over the visible cells; a cell that is not shown has no index path.
    for (const auto &[indexPath, shown] : visibleCells_)
        if (shown.get() == &cell)
            return indexPath;
    return std::nullopt;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section) const
{
    auto it = headerViews_.find(section);
    return it == headerViews_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point)
{
    loadDataIfNeeded();
    // Points outside the table's width hit no row; y is in content coordinates.
    if (point.x < 0 || point.x >= bounds().size.width)
        return std::nullopt;
    for (long s = 0; s < long(sections_.size()); ++s) {
        const Section &section = sections_[s];
        // Only the span of the rows counts, so a point on a section header finds no row.
        if (point.y < section.rowsTop() || point.y >= section.bottom())
            continue;
        const double local = point.y - section.rowsTop();
        // upper_bound finds the first row top past the point, and the row before it contains the
        // point. Example: rowTops 0, 44, 104, 148 and a local y of 50 give position 2, so row 1.
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), local);
        long row = long(it - section.rowTops.begin()) - 1;
        if (row >= 0 && row < section.rows())
            return NSIndexPath(s, row);
    }
    return std::nullopt;
}

CGRect UITableView::rectForSection(long section)
{
    loadDataIfNeeded();
    if (section < 0 || section >= long(sections_.size()))
        return CGRectZero;
    const Section &s = sections_[section];
    // The section's rect covers its header and all its rows.
    return CGRectMake(0, s.top, bounds().size.width, s.bottom() - s.top);
}

CGRect UITableView::rectForHeaderInSection(long section)
{
    loadDataIfNeeded();
    if (section < 0 || section >= long(sections_.size()))
        return CGRectZero;
    const Section &s = sections_[section];
    return CGRectMake(0, s.top, bounds().size.width, s.headerHeight);
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath &indexPath)
{
    loadDataIfNeeded();
    if (!isValid(indexPath))
        return CGRectZero;
    const Section &s = sections_[indexPath.section()];
    const double top = s.rowsTop() + s.rowTops[indexPath.row()];
    return CGRectMake(0, top, bounds().size.width, s.rowTops[indexPath.row() + 1] - s.rowTops[indexPath.row()]);
}

CGRect UITableView::floatingHeaderRect(long section) const
{
    // Called only for an existing section whose header height is above zero.
    const Section &s = sections_[section];
    double y = s.top;
    if (style_ == UITableViewStylePlain) {
        // Stuck to the top of the visible area while the section is on screen, pushed up by the section's end.
        const double visibleTop = contentOffset().y + contentInset().top;
        // Example: section top 100, bottom 400, header height 30. A visible top of 250 puts the
        // header at 250; 390 holds it at 370, so it ends with the section; 50 leaves it at 100.
        y = std::max(s.top, std::min(visibleTop, s.bottom() - s.headerHeight));
    }
    return CGRectMake(0, y, bounds().size.width, s.headerHeight);
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath &indexPath, UITableViewScrollPosition position,
                                         bool animated)
{
    loadDataIfNeeded();
    Q_ASSERT_X(isValid(indexPath), "UITableView::scrollToRowAtIndexPath", "row out of range");
    // The assert is not in release builds; this return keeps them from indexing out of range.
    if (!isValid(indexPath))
        return;
    const CGRect row = rectForRowAtIndexPath(indexPath);
    const UIEdgeInsets inset = contentInset();
    // In the plain style the floating header covers the top of the visible area.
    const double cover = style_ == UITableViewStylePlain ? sections_[indexPath.section()].headerHeight : 0;
    const double visibleTop = contentOffset().y + inset.top + cover;
    const double visibleBottom = contentOffset().y + bounds().size.height - inset.bottom;
    double y = contentOffset().y;
    switch (position) {
    case UITableViewScrollPositionTop:
        // Top puts the row's top just under the floating header and the top inset.
        y = row.origin.y - cover - inset.top;
        break;
    case UITableViewScrollPositionMiddle:
        // Middle centres the row in the height left between the two insets.
        y = CGRectGetMidY(row) - inset.top - (bounds().size.height - inset.top - inset.bottom) / 2;
        break;
    case UITableViewScrollPositionBottom:
        y = CGRectGetMaxY(row) - bounds().size.height + inset.bottom;
        break;
    // None scrolls only when the row is partly hidden, by the least distance, and checks the top
    // edge first.
    case UITableViewScrollPositionNone:
        if (row.origin.y < visibleTop)
            y = row.origin.y - cover - inset.top;
        else if (CGRectGetMaxY(row) > visibleBottom)
            y = CGRectGetMaxY(row) - bounds().size.height + inset.bottom;
        break;
    }
    // Clamped to the offsets a drag could reach, since setContentOffset itself does not clamp.
    y = std::clamp(y, minimumContentOffset().y, std::max(minimumContentOffset().y, maximumContentOffset().y));
    setContentOffset(CGPointMake(contentOffset().x, y), animated);
}

void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath> &indexPath, bool animated,
                                       UITableViewScrollPosition position)
{
    loadDataIfNeeded();
    // Selecting a different row, or null, first deselects the old row; an invalid path then leaves
    // nothing selected.
    if (selectedRow_ && selectedRow_ != indexPath)
        deselectRowAtIndexPath(*selectedRow_, animated);
    if (!indexPath || !isValid(*indexPath))
        return;
    selectedRow_ = indexPath;
    // A row off screen has no cell; tileCells applies the selected look when it makes one.
    if (auto cell = cellForRowAtIndexPath(*indexPath))
        cell->setSelected(true, animated);
    if (position != UITableViewScrollPositionNone)
        scrollToRowAtIndexPath(*indexPath, position, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath &indexPath, bool animated)
{
    // The visible cell is deselected even when the stored selection is another row.
    if (selectedRow_ == indexPath)
        selectedRow_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void UITableView::layoutSubviews()
{
    // This is where a reload marked by setDataSource or setDelegate finally runs.
    UIScrollView::layoutSubviews();
    const auto keep = self<UITableView>();
    loadDataIfNeeded();
    // The content width follows bounds changes here.
    updateContentSize();
    const double width = bounds().size.width;
    if (tableHeaderView_)
        tableHeaderView_->setFrame(CGRectMake(0, 0, width, tableHeaderView_->frame().size.height));
    if (tableFooterView_)
        tableFooterView_->setFrame(CGRectMake(0, sectionsBottom_, width, tableFooterView_->frame().size.height));
    // bounds is the visible area in content coordinates, because its origin is the content offset.
    const CGRect visible = bounds();
    tileCells(visible);
    tileHeaders(visible);
}

void UITableView::tileCells(CGRect visible)
{
    const double top = CGRectGetMinY(visible), bottom = CGRectGetMaxY(visible);
    const double width = visible.size.width;
    std::vector<NSIndexPath> wanted;
    for (long s = 0; s < long(sections_.size()); ++s) {
        const Section &section = sections_[s];
        // Sections with no rows, or lying wholly outside the visible area, are skipped.
        if (section.rows() == 0 || section.bottom() <= top || section.rowsTop() >= bottom)
            continue;
        // The search starts at the row that holds the top edge. The loop stops at the first row
        // that starts at or below the bottom edge and keeps only rows that reach past the top.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top - section.rowsTop());
        long row = std::max(0L, long(first - section.rowTops.begin()) - 1);
        for (; row < section.rows() && section.rowsTop() + section.rowTops[row] < bottom; ++row)
            if (section.rowsTop() + section.rowTops[row + 1] > top)
                wanted.emplace_back(s, row);
    }

    // Rows that left the visible area give their cells to the queues first, so the rows that come in can take them.
    const std::set<NSIndexPath> wantedSet(wanted.begin(), wanted.end());
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (wantedSet.count(it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = visibleCells_.erase(it);
        // The touched row loses its touch once it leaves the screen, so touchesEnded then selects
        // nothing.
        if (touchedRow_ && !wantedSet.count(*touchedRow_))
            touchedRow_.reset();
        // The highlight is cleared before the cell goes back to a queue.
        cell->setHighlighted(false, false);
        enqueueCell(cell);
    }

    auto source = dataSource();
    for (const NSIndexPath &indexPath : wanted) {
        std::shared_ptr<UITableViewCell> cell = cellForRowAtIndexPath(indexPath);
        if (!cell) {
            // Without a data source no new cells can be made, so tiling stops.
            if (!source)
                break;
            cell = source->cellForRowAtIndexPath(*this, indexPath);
            Q_ASSERT_X(cell, "UITableView", "the data source must return a cell from cellForRowAtIndexPath");
            if (!cell)
                continue;
            visibleCells_[indexPath] = cell;
            // A queued cell was removed from the table, so it is added again here. It goes behind
            // all other subviews so the headers stay above it.
            if (cell->superview().get() != this)
                insertSubview(cell, 0);
            // A reused cell can carry another row's selected look, so it is set to match
            // selectedRow_.
            const bool selected = selectedRow_ == indexPath;
            if (cell->isSelected() != selected)
                cell->setSelected(selected, false);
        }
        const Section &section = sections_[indexPath.section()];
        const double y = section.rowsTop() + section.rowTops[indexPath.row()];
        const double height = section.rowTops[indexPath.row() + 1] - section.rowTops[indexPath.row()];
        const CGRect frame = CGRectMake(0, y, width, height);
        // Cells that were already shown are re-framed as well, since the width or the heights may
        // have changed.
        if (!(cell->frame() == frame))
            cell->setFrame(frame);
    }
}

std::shared_ptr<UIView> UITableView::makeHeaderView(long section)
{
    // A view from the delegate wins. Otherwise a default header is built from the title, and no
    // title means no header view.
    if (auto del = delegate())
        if (auto view = del->viewForHeaderInSection(*this, section))
            return view;
    auto source = dataSource();
    auto title = source ? source->titleForHeaderInSection(*this, section) : std::nullopt;
    if (!title || title->isEmpty())
        return nullptr;
    auto header = UIView::create();
    header->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    constexpr double inset = 15; // points, on either side of the title
    // The label spans the width less 15 points on each side and the section's header height;
    // autoresizing keeps it so when the header is reframed.
    auto label = UILabel::create(CGRectMake(inset, 0, std::max(0.0, bounds().size.width - 2 * inset),
                                            sections_[section].headerHeight));
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    label->setFont(UIFont::boldSystemFontOfSize(17));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(title);
    header->addSubview(label);
    return header;
}

void UITableView::tileHeaders(CGRect visible)
{
    const double top = CGRectGetMinY(visible), bottom = CGRectGetMaxY(visible);
    for (long s = 0; s < long(sections_.size()); ++s) {
        const Section &section = sections_[s];
        const bool sectionOnScreen = section.bottom() > top && section.top < bottom;
        // A section without header height gets no header view.
        const CGRect rect = section.headerHeight > 0 ? floatingHeaderRect(s) : CGRectZero;
        const bool onScreen = sectionOnScreen && section.headerHeight > 0 && CGRectGetMaxY(rect) > top &&
                              CGRectGetMinY(rect) < bottom;
        auto it = headerViews_.find(s);
        if (!onScreen) {
            if (it != headerViews_.end()) {
                if (it->second)
                    it->second->removeFromSuperview();
                headerViews_.erase(it);
            }
            continue;
        }
        if (it == headerViews_.end())
            it = headerViews_.emplace(s, makeHeaderView(s)).first;
        const auto &view = it->second;
        if (!view)
            continue;
        if (!(view->frame() == rect))
            view->setFrame(rect);
        if (view->superview().get() != this)
            addSubview(view);
        else
            bringSubviewToFront(view);
    }
    // Entries for sections that no longer exist are never reached by the loop above, so they are
    // removed here.
    for (auto it = headerViews_.begin(); it != headerViews_.end();) {
        if (it->first >= long(sections_.size())) {
            if (it->second)
                it->second->removeFromSuperview();
            it = headerViews_.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<NSIndexPath> UITableView::indexPathForTouch(const UITouchSet &touches) const
{
    if (touches.empty())
        return std::nullopt;
    // Walks up from the touched view to the table. The first cell that is a direct subview of the
    // table gives the row, so touches in a cell's subviews count too.
    for (auto view = touches.front()->view(); view && view.get() != this; view = view->superview()) {
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view))
            if (cell->superview().get() == this)
                return indexPathForCell(*cell);
    }
    return std::nullopt;
}

// The table takes the touches on its rows: they end here instead of travelling on up the responder chain.
void UITableView::touchesBegan(const UITouchSet &touches, UIEvent *)
{
    touchedRow_.reset();
    // With selection off, no row is tracked, so touchesEnded does nothing.
    if (!allowsSelection_)
        return;
    touchedRow_ = indexPathForTouch(touches);
    if (touchedRow_)
        if (auto cell = cellForRowAtIndexPath(*touchedRow_))
            cell->setHighlighted(true, false);
}

// Moving keeps the highlight; touchesEnded checks where the touch ends.
void UITableView::touchesMoved(const UITouchSet &, UIEvent *) {}

void UITableView::touchesEnded(const UITouchSet &touches, UIEvent *)
{
    if (!touchedRow_)
        return;
    // Keeps the table alive while the delegate's callbacks run.
    const auto keep = self<UITableView>();
    const NSIndexPath indexPath = *touchedRow_;
    touchedRow_.reset();
    auto cell = cellForRowAtIndexPath(indexPath);
    if (!cell)
        return;
    cell->setHighlighted(false, false);
    // A touch that ends outside the cell only removes its highlight.
    if (touches.empty() || !cell->pointInside(touches.front()->locationInView(cell.get()), nullptr))
        return;
    // The previous row is deselected, and the delegate told, before the new row is selected and
    // didSelectRowAtIndexPath follows.
    if (selectedRow_ && *selectedRow_ != indexPath) {
        const NSIndexPath previous = *selectedRow_;
        deselectRowAtIndexPath(previous, false);
        if (auto del = delegate())
            del->didDeselectRowAtIndexPath(*this, previous);
    }
    selectedRow_ = indexPath;
    cell->setSelected(true, false);
    if (auto del = delegate())
        del->didSelectRowAtIndexPath(*this, indexPath);
}

void UITableView::touchesCancelled(const UITouchSet &, UIEvent *)
{
    // A cancelled touch, such as one that turns into a drag, only clears the highlight and never
    // selects.
    if (touchedRow_)
        if (auto cell = cellForRowAtIndexPath(*touchedRow_))
            cell->setHighlighted(false, false);
    touchedRow_.reset();
}
