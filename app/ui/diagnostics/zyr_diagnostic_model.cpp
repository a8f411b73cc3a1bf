// Diagnostics list model; see zyr_diagnostic_model.h.
#include "app/ui/diagnostics/zyr_diagnostic_model.h"

ZyrAbstractDiagnosticModel* ZyrAbstractDiagnosticModel::global()
{
    static ZyrAbstractDiagnosticModel* s_model = new ZyrAbstractDiagnosticModel;
    return s_model;
}
