#pragma once
// The service in force behind one of the platform seams: the Qt implementation
// unless a test has installed another (not owned).

namespace platform {

template <typename Service, typename QtService>
class Seam {
public:
    Service& get() { return installed ? *installed : qt; }
    void install(Service* service) { installed = service; }

private:
    QtService qt;
    Service* installed = nullptr;
};

} // namespace platform
