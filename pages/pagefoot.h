// The foot of a calendar page: everything below its last month table.
#pragma once

// Writes the foot into the open PageFile and closes it. Throws EInOutError.
void WriteFooter();
