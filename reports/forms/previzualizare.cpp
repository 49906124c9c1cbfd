#include "previzualizare.h"

#include <uvextorpreview.h>

namespace zv::reports {

ArataRaportFn ArataInPrevizualizare()
{
    return [](zv::report::Report &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
}

} // namespace zv::reports
