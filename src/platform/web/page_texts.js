// The page's side of the game's words (page_texts.cpp): the live region #game-texts, one <p> a
// line. Only a line that differs from what it shows is written, so that a reader tells the
// score that changed and not the words around it again.
mergeInto(LibraryManager.library, {
  plonko_texts_tell: function (lines, length) {
    const region = document.getElementById('game-texts');
    if (!region) return;
    const told = UTF8ToString(lines, length).split('\n');
    told.forEach((line, index) => {
      const element = region.children[index] ?? region.appendChild(document.createElement('p'));
      if (element.textContent !== line) element.textContent = line;
    });
    while (region.children.length > told.length) region.lastElementChild.remove();
  },
});
