#pragma once
// The service in force behind one of the platform seams: the Qt implementation
// (made on first use, once the application object exists) unless a test has
// installed another (not owned).
#include <memory>

namespace platform {

template <typename Service, typename QtService>
class Seam {
public:
    Service& get()
    {
        if (installed)
            return *installed;
        if (!qt)
            qt = std::make_unique<QtService>();
        return *qt;
    }
    void install(Service* service) { installed = service; }

private:
    std::unique_ptr<QtService> qt;
    Service* installed = nullptr;
};

} // namespace platform
