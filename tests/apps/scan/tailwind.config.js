// primary: '#ff0000' is a comment here
module.exports = {
  theme: {
    colors: {
      primary: '#0d6efd', /* #123 */
      'accent': "hsl(280 60% 50%)",
      red: colors.red,
      gold: 'gold',
      ink: `#111827`,
    },
  },
};
