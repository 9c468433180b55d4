// Resource ids of the wizard program, shared by wizard.rc and the code that loads them.
#pragma once

#define QM_ICON_QUILLMARK 1

// Pictures of the pages.
#define QM_BITMAP_WELCOME 201        /* Picture1 */
#define QM_BITMAP_MOUSE 202          /* background of Picture3 */
#define QM_BITMAP_POWER 203          /* Image1 */
#define QM_BITMAP_TEST_RUN 204       /* Image2 */
#define QM_BITMAP_START_LOGO 205     /* Image3 */
#define QM_BITMAP_INSTALL 206        /* Image5 */

// The previews of the title-menu options, one per option.
#define QM_BITMAP_MENU_BOTTOM 211    /* Image12 */
#define QM_BITMAP_MENU_CENTRED 212   /* Image11 */
#define QM_BITMAP_ORDER_NORMAL 213   /* Image99 */
#define QM_BITMAP_ORDER_SWAPPED 214  /* Image10 */
#define QM_BITMAP_LOGOS_SHOWN 215    /* Image9 */
#define QM_BITMAP_LOGOS_SKIPPED 216  /* Image8 */
#define QM_BITMAP_START_TITLE 217    /* Image6 */
#define QM_BITMAP_START_LOAD 218     /* Image7 */
