'use strict';
// The boxes the window model asks for, as in-page modal dialogs: a caption
// bar, a sign, the text and the buttons, the first button focused. Enter
// presses the focused button; Esc answers as the box's escape button does
// (Cancel, or OK in a box that has no other). Their captions and buttons
// come from the program's tables.

const Dialogs = {
  // Shows a box; resolves with the index of the button pressed.
  //   kind: 'information', 'confirm' or 'error' (the sign drawn)
  //   buttons: their captions; escape: the index Esc answers with
  //   note: a second paragraph, or ''
  show(kind, caption, text, buttons, escape, note) {
    return new Promise((resolve) => {
      const box = document.createElement('dialog');
      box.className = `box ${kind}`;
      box.setAttribute('aria-labelledby', 'box-caption');
      box.setAttribute('aria-describedby', 'box-text');
      const bar = document.createElement('div');
      bar.className = 'caption';
      bar.id = 'box-caption';
      bar.textContent = caption;
      const body = document.createElement('div');
      body.className = 'body';
      const sign = document.createElement('div');
      sign.className = 'sign';
      sign.setAttribute('aria-hidden', 'true');
      const words = document.createElement('div');
      words.className = 'text';
      words.id = 'box-text';
      words.textContent = text;
      if (note) {
        const more = document.createElement('p');
        more.className = 'note';
        more.textContent = note;
        words.append(more);
      }
      body.append(sign, words);
      const row = document.createElement('div');
      row.className = 'buttons';
      const answer = (index) => {
        box.close();
        box.remove();
        resolve(index);
      };
      buttons.forEach((label, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = label;
        button.addEventListener('click', () => answer(index));
        row.append(button);
      });
      box.append(bar, body, row);
      // Esc, or the browser closing the box.
      box.addEventListener('cancel', (event) => {
        event.preventDefault();
        answer(escape);
      });
      document.body.append(box);
      box.showModal();
      row.firstChild.focus();
    });
  },
};
