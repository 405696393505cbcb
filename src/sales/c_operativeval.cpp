#include "c_operativeval.h"

#include "c_connections.h"
#include "data_access.h"

RowTable C_OperativeVal::SearchValuesOperatives() {
    return DataAccess::readTable(
        C_Connections::StringConnect_Access(),
        QStringLiteral("SELECT TC_OperatingValues.Id, TC_OperatingValues.IVA, TC_OperatingValues.Winner, "
                       "TC_OperatingValues.Labor FROM TC_OperatingValues WHERE TC_OperatingValues.Id = ?"),
        {1}, QStringLiteral("El insumo NO existe!!!"));
}
