#pragma once
// The overridable member of UIView(Extension): a view that loads images implements it to cancel its download.
// Views without it take the category's default, which does nothing (UIViewExtension::cancelSubviewImageDownload).

class ImageDownloadCancelling {
public:
    virtual ~ImageDownloadCancelling() = default;
    virtual void cancelSubviewImageDownload() = 0;
};
