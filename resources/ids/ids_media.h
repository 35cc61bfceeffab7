// Pictures, animated icons and sounds of the status messages.
#pragma once

#define IDB_STATUS_INK 510        // ink pictures
#define IDB_STATUS_READY 511      // printer ready or working
#define IDB_STATUS_ATTENTION 512  // printer needs the user
#define IDI_ANIM_PAPER 770        // animated over the picture: paper
#define IDI_ANIM_WARNING 777      // animated over the picture: attention

#define IDW_SOUND_PAPER_OUT 16001
#define IDW_SOUND_PAPER_JAM 16003
#define IDW_SOUND_INK_LOW 16007
#define IDW_SOUND_INK_OUT 16008
#define IDW_SOUND_COMM_ERROR 16009
#define IDW_SOUND_ERROR 16010
#define IDW_SOUND_NOTICE 16011
