#pragma once
// Registers the packaging sheet IMB (form id 11) and its modules.
void registraFinestreImballaggi();
