#include "previzualizare.h"

#include <asteptati.h>
#include <uvextorpreview.h>

namespace zv::reports {

ArataRaportFn ArataInPrevizualizare()
{
    return [](zv::report::Report &r) {
        if (!fVextorPreview)
            return;
        // The wait window of a print over many sections steps aside while a preview is open;
        // the next section's count shows it again.
        zv::controls::fAsteptati()->hide();
        fVextorPreview->ArataRaport(&r);
    };
}

} // namespace zv::reports
