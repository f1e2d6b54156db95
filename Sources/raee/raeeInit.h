#pragma once
// Registers the RAEE sheets TRA (form id 9) and CR (10) and their modules.
void registraFinestreRaee();
